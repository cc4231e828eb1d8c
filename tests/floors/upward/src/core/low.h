// A header of the bottom floor that reaches up.
#include "platform/platform.h"
#include "session/session.h"
