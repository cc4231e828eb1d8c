#include "core/fixedrec.h"
#include "platform/platform.h"
