#include "reports/summaries/resultlines.h"

#include "core/columnline.h"
#include "core/fixedrec.h"
#include "core/numtext.h"
#include "core/paramdb.h"
#include "core/report.h"
#include "core/textutil.h"
#include "reports/summaries/frame.h"

#include <cstddef>

namespace tarven::reports {

namespace {
constexpr int labelFields = 22;
constexpr int firstResult = 170;
} // namespace

std::string resultlabellist(ParamDatabase& db, int type) {
    const std::string text = fixedText(db.readparam(paramrecord::typeBase + type).text2.str(), 54);
    return text + "153154155160";
}

void resultlines(Report& report, ParamDatabase& db, const std::vector<double>& resultlist, int type, int first) {
    const std::string list = resultlabellist(db, type);
    for (int k = first; k <= labelFields; ++k) {
        const int record = listposition(list, k);
        if (record <= 0) continue;
        const std::string caption(trimright(db.readparam(record).caption.str()));
        const std::size_t at = static_cast<std::size_t>(firstResult + k);
        const double value = at < resultlist.size() ? resultlist[at] : 0.0;
        std::string line = lineimage(80);
        writecolumn(line, 4, caption);
        writecolumn(line, 45, fmtnum(value));
        storeline(report, std::move(line));
    }
}

} // namespace tarven::reports
