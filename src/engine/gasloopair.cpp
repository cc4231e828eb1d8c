// The air of a loop of vent links, settled before what it carries (see
// GasLoops::settleair in gasloops.h).
#include "engine/gasloops.h"

#include "engine/gaslinks.h"
#include "engine/resultrec.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

namespace tarven {

namespace {

std::size_t at(int u) { return static_cast<std::size_t>(u); }

constexpr int ventLinkType = 16;

// Air flows that agree within this share are the same: a link's flow is
// kept in single precision (6e-8 each time one is stored), summed from a
// few stores on its way round.
constexpr double kSameAir = 1e-6;

// What a pass adds to the air of a loop that grows towards what a link
// takes, as a share of that air: the same again each round from the first,
// so that even after a thousand passes it adds more than a thousandth. The
// air a unit's vapour adds changes as the compound's load settles by far
// less.
constexpr double kGrowingAir = 1e-3;

// The vent links of the loop that link `link` lies on, from it round to the
// link before it: each link's end unit hands the air on to the next (a link
// that ends at a link, a treatment unit's first link, a collection unit's
// onward link); none when the air leaves the chain somewhere.
std::vector<int> airloopof(Engine& e, int link) {
    const Project& project = e.project;
    const int n = std::clamp<int>(project.unitcount, 0, maxUnits);
    std::vector<int> loop;
    int x = link;
    for (int step = 0; step <= n; ++step) {
        loop.push_back(x);
        const int end = project.units[at(x)].endunit;
        if (end < 1 || end > n || end == x) return {};
        const int type = project.units[at(end)].type;
        int next = 0;
        if (type == ventLinkType) next = end;
        else if (type > ventLinkType && !letsnogasin(type)) next = firstventlink(e, end);
        else if (type >= 1 && type < ventLinkType) next = onwardlink(project, e.calc, end);
        if (next == 0 || project.units[at(next)].type != ventLinkType) return {};
        if (next == link) return loop;
        if (std::find(loop.begin(), loop.end(), next) != loop.end()) return {};
        x = next;
    }
    return {};
}

// Whether the flows `a` and `b` are the same, each within kSameAir of the
// larger of the two.
bool sameair(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (!(std::fabs(a[k] - b[k]) <= kSameAir * std::max(std::fabs(a[k]), std::fabs(b[k])))) return false;
    return true;
}

} // namespace

bool GasLoops::settleair(const std::function<bool()>& pass) {
    Project& project = e_.project;
    Calc& c = e_.calc;
    const std::vector<double> now = flows();
    if (flowstaken_.size() != links_.size() || now.size() != links_.size()) return true;
    // The loops whose air grew in the last pass (a loop whose units are all
    // of the kinds that pass on all the air they are brought, airloop_,
    // grows without end: airgrows names it).
    std::vector<int> raised;
    for (std::size_t k = 0; k < links_.size(); ++k) {
        if (airloop_[k] || !(now[k] - flowstaken_[k] > kGrowingAir * std::fabs(now[k]))) continue;
        for (int l : airloopof(e_, links_[k]))
            if (std::find(raised.begin(), raised.end(), l) == raised.end()) raised.push_back(l);
    }
    if (raised.empty()) return true;
    // More than any unit of the loop lets its first link take (the design
    // flows of all the links: a link takes of a unit's gas at most its own,
    // a collection unit's links their sum).
    const int n = std::clamp<int>(project.unitcount, 0, maxUnits);
    double most = 0;
    for (int l = 1; l <= n; ++l)
        if (project.units[at(l)].type == ventLinkType) most += std::max(0.0f, project.units[at(l)].cmr);
    if (!(most > 0) || !std::isfinite(most)) return true;
    struct Records {
        decltype(c.unitresults) results;
        decltype(project.units) units;
        decltype(c.ventrec) nodes;
    };
    const auto kept = std::make_unique<Records>(Records{c.unitresults, project.units, c.ventrec});
    // Each link of those loops carries that much more air, the same
    // compound in it, its water vapour and dry gas in the same shares.
    for (int l : raised) {
        unitrec& link = project.units[at(l)];
        resultrec& r = c.unitresults[at(l)];
        if (!(link.uvent > 0) || !(r.gmvent > 0)) continue;
        const double k = (static_cast<double>(link.uvent) + most) / link.uvent;
        for (float* v : {&link.uvent, &link.rsv3, &link.rsv4, &r.gmwater, &r.gmdry, &r.forcedvent})
            *v = static_cast<float>(*v * k);
        r.gmvent *= k;
        r.yvent = r.yvent / k;
    }
    // Passes until the air repeats: a round of the loop brings each link
    // down to what the units let its first link take, and the round after
    // it adds what the units add; at most one pass a link for each round.
    std::vector<double> last = flows(), round;
    const std::size_t rounds = raised.size() + 1;
    for (std::size_t k = 0; k < 2 * rounds; ++k) {
        beforepass();
        if (!pass()) return false;
        ++passes_;
        const std::vector<double> after = flows();
        if (sameair(last, after)) return true;
        last = after;
        if (k + 1 == rounds) round = after;
    }
    // Air that still grows a round after every link carried more than any
    // link takes, by as much as it grew in the pass before, has no unit
    // that lets it out: every unit of the loop passes on all the air it is
    // brought (a basin whose link takes all its gas among them), and it
    // grows without end.
    double before = 0, after = 0, most_growth = 0;
    int grows = -1;
    for (std::size_t k = 0; k < links_.size() && k < round.size(); ++k) {
        if (std::find(raised.begin(), raised.end(), links_[k]) == raised.end()) continue;
        before += now[k] - flowstaken_[k];
        after += last[k] - round[k];
        if (!(last[k] - round[k] > kSameAir * std::fabs(last[k]))) continue;
        // The lowest-numbered link names the loop: each grows by as much.
        if (grows < 0) grows = static_cast<int>(k);
        most_growth = std::max(most_growth, last[k] - round[k]);
    }
    if (grows >= 0 && after >= before / 2) {
        noairway(links_[static_cast<std::size_t>(grows)], most_growth / static_cast<double>(rounds));
        return false;
    }
    // The air did not settle from there, nor grows (a loop whose units pass
    // on only a share of the air they are brought, which comes down from
    // above as slowly as it went up): the passes go on from the records before the
    // raise, one pass on, so that what the last pass left is of a pass.
    c.unitresults = kept->results;
    project.units = kept->units;
    c.ventrec = kept->nodes;
    beforepass();
    if (!pass()) return false;
    ++passes_;
    return true;
}

} // namespace tarven
