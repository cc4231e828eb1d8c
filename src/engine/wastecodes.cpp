#include "engine/wastecodes.h"

#include "core/numtext.h"

namespace tarven {

bool isgaswaste(const wasterec& w) { return w.code.str().find("GAS") != std::string::npos; }

bool isdayswaste(const wasterec& w) { return w.code.str().find("DAYS") != std::string::npos; }

double wastedays(const wasterec& w) {
    const std::string& code = w.code.str();
    const std::size_t at = code.find("DAYS");
    return at == std::string::npos ? 0.0 : leadingnumber(std::string_view(code).substr(at + 4));
}

} // namespace tarven
