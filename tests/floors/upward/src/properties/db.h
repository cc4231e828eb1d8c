#include "core/fixedrec.h"
#include "unifac/groupdata.h"
