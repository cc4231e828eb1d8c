// The general working list (elements 0 to 900) as the windows and dialogs
// reach it: its help elements (885 to 888) among others. Every reader goes
// through this accessor, so where the list lives is said once.
#pragma once

#include "session/session.h"

namespace tarven {

inline auto& parmlist(Session& s) { return s.calc.parmlist; }

} // namespace tarven
