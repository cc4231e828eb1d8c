#include "reports/r.h"
#  include <app/ui/frmcolls.h>
