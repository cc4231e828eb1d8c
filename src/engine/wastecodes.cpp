#include "engine/wastecodes.h"

#include "core/numtext.h"

namespace tarven {

bool isgaswaste(const wasterec& w) { return w.code.str().find("GAS") != std::string::npos; }

bool isdayswaste(const wasterec& w) { return w.code.str().find("DAYS") != std::string::npos; }

double wastedays(const wasterec& w) { return leadingnumber(std::string_view(w.code.str()).substr(4, 6)); }

} // namespace tarven
