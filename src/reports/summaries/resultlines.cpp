#include "reports/summaries/resultlines.h"

#include "core/columnline.h"
#include "core/numtext.h"
#include "core/textutil.h"

#include <cstddef>

namespace tarven::reports {

namespace {

constexpr int fieldcount = 22;

} // namespace

std::string resultfields(const ParamDatabase& params, int type) {
    std::string own = params.record(paramrecord::typeBase + type).text2.str();
    own.resize(54, ' ');
    return own + "153154155160";
}

void standardresults(const unitrec& unit, const resultrec& r, std::vector<double>& rl) {
    if (rl.size() < 193) rl.resize(193);
    rl[189] = r.e;
    rl[190] = static_cast<double>(r.e) * 365 * 0.0036 * 24;
    // Without an area the per-area value is 0, not the previous unit's.
    rl[191] = r.area > 0 ? static_cast<double>(r.e) / r.area / 10000 : 0.0;
    if (unit.wflow > 0) rl[192] = static_cast<double>(r.cout) / unit.wflow * 1000;
    else if (unit.type < 34 || unit.type > 36) rl[192] = 0;
}

std::vector<std::string> resultlines(const ParamDatabase& params, int type, std::span<const double> rl) {
    std::vector<std::string> lines;
    if (type == 17 || type == 37) return lines;
    const std::string fields = resultfields(params, type);
    for (int k = type < 16 ? 1 : 2; k <= fieldcount; ++k) {
        const int n = listposition(fields, k);
        if (n <= 0) continue;
        std::string line(80, ' ');
        writecolumn(line, 4, trimright(params.record(n).caption.str()));
        const std::size_t slot = static_cast<std::size_t>(170 + k);
        writecolumn(line, 45, fmtnum(slot < rl.size() ? rl[slot] : 0.0));
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace tarven::reports
