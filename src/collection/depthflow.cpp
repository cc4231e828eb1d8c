#include "collection/depthflow.h"

#include "core/numtext.h"
#include "transfer/hydraulics.h"

#include <algorithm>
#include <string>

namespace tarven {

namespace {

bool isChannel(int type) { return type == 1 || type == 2; }

bool isPartlyFullPipe(int type) {
    return (type >= 3 && type <= 15 && type != 14) || (type >= 47 && type <= 49);
}

// Open U drain and covered trench: a rectangular channel of width `rad` and
// height `rsv1` (m) at the depth of Manning's equation.
void channeldepth(const unitrec& general, platform::MessageBoxes& messages, unitrec& u, double Q) {
    const double B = u.rad * 100.0;
    const double H = u.rsv1 * 100.0;
    double slope = u.slope; // a default put in place of a zero stays here
    double h = 0;
    double v = 0;
    manningchannel(general, messages, slope, Q, h, B, v);
    u.csectl = static_cast<float>(B * h);
    // A channel without height (or running over it) has no headspace left.
    double headspace = std::max(B * (H - h), 0.0);
    double fra = H != 0 ? h / H : 0.0;
    if (fra > 1) fra = 1;
    if (fra == 1) headspace = 0;
    u.csecth = static_cast<float>(headspace);
    u.fra = static_cast<float>(fra);
    u.depth = static_cast<float>(h);
}

// A partly full pipe of radius `rad` (cm) at its uniform-flow depth.
void pipedepth(double roughness, platform::MessageBoxes& messages, int unit, unitrec& u, double Q) {
    double slope = u.slope;
    double h = 0;
    bool stopped = false;
    normaldepth(Q, slope, roughness, u.rad, h, stopped);
    if (stopped)
        messages.inform("Unit " + std::to_string(unit) + ": its radius " + fmtnum(u.rad) + " cm or its flow " +
                            fmtnum(Q) + " cm3/s is no finite number; its water depth is taken as 0.",
                        "Depth of flow");
    u.csecth = headspacearea(u.rad, h);
    u.csectl = static_cast<float>(hydraulicsPi * u.rad * u.rad - u.csecth);
    const double r = u.rad != 0 ? u.rad : 10.0;
    u.fra = static_cast<float>(std::min(h / (2.0 * r), 1.0));
    u.depth = static_cast<float>(h);
}

// A unit without water: nothing in the section, all of it headspace.
void emptysection(unitrec& u) {
    const int type = u.type;
    u.fra = 0;
    if (type >= 1 && type <= 15) {
        u.depth = 0;
        u.csectl = 0;
    }
    if (isChannel(type)) {
        u.csecth = static_cast<float>(u.rad * 100.0 * (u.rsv1 * 100.0));
    } else if (type >= 2 && type <= 16) {
        u.csecth = headspacearea(u.rad, 0);
    }
}

} // namespace

int paralleldrains(const unitrec& u) {
    if (u.type != 10) return 1;
    const double n = roundhalfeven(u.rsv3);
    return n >= 1 && n <= 1000 ? static_cast<int>(n) : 1;
}

bool runsfull(const unitrec& u) {
    return (isChannel(u.type) || (isPartlyFullPipe(u.type) && u.type < 16)) && u.wflow > 0 && u.fra >= 1;
}

void depthflow(Project& project, int& currentunit, platform::MessageBoxes& messages) {
    const unitrec& general = project.unittemplates[generalSettingsTemplate];
    const double roughness = GeneralSettings<const unitrec>(general).roughness();
    // A damaged count never reaches past the last unit element.
    const int last = std::min<int>(project.unitcount, maxUnits);
    for (currentunit = 1; currentunit <= last; ++currentunit) {
        unitrec& u = project.units[currentunit];
        const int type = u.type;
        const double Q = u.wflow / paralleldrains(u) * 1000.0; // cm3/s per drain
        if (Q == 0) {
            emptysection(u);
        } else if (isChannel(type)) {
            channeldepth(general, messages, u, Q);
        } else if (type == 14) {
            // A pressure conduit runs full; its depth is left as it is.
            u.csecth = 0;
            u.csectl = static_cast<float>(hydraulicsPi * u.rad * u.rad);
            u.fra = 1;
        } else if (isPartlyFullPipe(type)) {
            pipedepth(roughness, messages, currentunit, u, Q);
        }
    }
}

} // namespace tarven
