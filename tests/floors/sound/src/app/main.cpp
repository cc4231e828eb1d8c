#include "session/session.h"
#include "platform/qt/twips.h"
#include "app/ui/frmcolls.h"
