#include "core/compoundrec.h"
#include "unifac/groupdata.h"
