#include "sewermodel/trnk.h"
