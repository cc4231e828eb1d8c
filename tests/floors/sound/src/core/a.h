#include "platform/platform.h"
#include "core/report.h"
// #include "app/ui/frmcolls.h" stays a comment
#include <QtWidgets/QWidget>
#include "support/tempdir.h"
