/*
 * Works out how long the project compound list is, makes one of its entries current in the
 * session, and records window requests as text in call order. Choosing a compound through the
 * recorder takes two calls: setting the index only stores it, and the click then changes the
 * session.
 */
#include "reports/summaries/reporthost.h"

#include "core/textutil.h"
#include "session/session.h"

#include <algorithm>
#include <cstddef>

namespace tarven::reports {

namespace {

// Entries of the project compound list at most.
constexpr int listCapacity = 100;

} // namespace

int projectcompoundcount(const Session& session) {
    const auto& compounds = session.project.compounds;
    // Searching down from the top finds the last used slot at once: with only slots 1 and 3
    // filled, the count is 3, not 2.
    for (int i = listCapacity; i >= 1; --i) {
        const compoundrec& c = compounds[static_cast<std::size_t>(i)];
        if (c.number != 0 || !trimright(c.name).empty()) return i;
    }
    return 0;
}

void selectlistcompound(Session& session, int position) {
    if (position < 1 || position > lastCompound) return;
    Calc& calc = session.calc;
    calc.compoundindex = static_cast<std::int16_t>(position);
    calc.curcompound = session.project.compounds[static_cast<std::size_t>(position)];
    session.calcwindow->setcompoundcaption(std::string(trimright(calc.curcompound.name)));
}

void RecordingReportHost::showsheet(int index) { log.push_back("sheet:" + std::to_string(index)); }

void RecordingReportHost::displayupdate() { log.emplace_back("display"); }

int RecordingReportHost::compoundlistcount() const {
    // Zero counts as a set value and gives an empty list.
    return compoundcount >= 0 ? compoundcount : projectcompoundcount(session_);
}

void RecordingReportHost::setcompoundlistindex(int index) {
    listindex = index;
    log.push_back("select:" + std::to_string(index));
}

void RecordingReportHost::compoundlistclick() {
    log.emplace_back("click");
    // The index starts at 0 and positions at 1, so index 2 selects compound 3; with -1 the click
    // is logged but nothing changes.
    if (listindex >= 0) selectlistcompound(session_, listindex + 1);
}

void RecordingReportHost::setbusypointer(bool busy) { log.push_back(busy ? "busy:1" : "busy:0"); }

void RecordingReportHost::repaint() { log.emplace_back("repaint"); }

void RecordingReportHost::showreport() { log.emplace_back("show"); }

long RecordingReportHost::count(const std::string& request) const {
    return static_cast<long>(std::count(log.begin(), log.end(), request));
}

} // namespace tarven::reports
