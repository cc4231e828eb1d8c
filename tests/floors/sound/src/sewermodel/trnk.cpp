#include "core/fixedrec.h"
