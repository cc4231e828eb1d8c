#include "session/session.h"
#include "platform/qt/twips.h"
