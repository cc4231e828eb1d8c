#include "unitinput/sheetstore.h"

#include "core/fixedrec.h"
#include "core/numtext.h"

namespace tarven::unitinput {

int storemodefortype(int type) {
    if (type < 16) return storeCollection;
    if (type >= 47 && type <= 49) return storeDiversion;
    return storeTreatment;
}

bool storesheettexts(unitrec& w, int mode, std::span<const std::string> texts) {
    auto text = [&](int row) -> std::string_view {
        return row >= 1 && static_cast<std::size_t>(row) <= texts.size() ? std::string_view(texts[row - 1])
                                                                          : std::string_view();
    };
    auto num = [&](int row) { return static_cast<float>(leadingnumber(text(row))); };
    auto whole = [&](int row) { return roundToInt16(leadingnumber(text(row))); };

    switch (mode) {
    case storeCollection: {
        w.name = text(1);
        float* singles[] = {&w.temp, &w.twastef, &w.cmarea, &w.cmr, &w.cmdrop};
        for (int k = 0; k < 5; ++k) *singles[k] = num(2 + k);
        w.open = whole(7);
        w.openi = whole(8);
        w.openo = whole(9);
        float* rest[] = {&w.rad, &w.leng, &w.slope, &w.rsv1, &w.rsv2, &w.rsv3, &w.rsv4, &w.rsv5, &w.rsv6, &w.pH};
        for (int k = 0; k < 10; ++k) *rest[k] = num(10 + k);
        break;
    }
    case storeTreatment: {
        w.name = text(1);
        float* fields[] = {&w.leng, &w.rad,  &w.cmr,  &w.cmdrop, &w.cmarea, &w.vent, &w.uvent, &w.csecth, &w.csectl,
                           &w.depth, &w.dp,  &w.rsv5, &w.rsv6,   &w.rsv1,   &w.rsv2, &w.rsv3,  &w.rsv4,   &w.pH};
        for (int k = 0; k < 18; ++k) *fields[k] = num(2 + k);
        if ((w.type >= 21 && w.type <= 45) || w.type > 50) w.temp = w.leng;
        break;
    }
    case storeDiversion:
        w.name = text(1);
        w.twastef = num(2);
        w.rsv5 = num(3);
        w.rsv4 = num(4);
        break;
    case storeGeneral: {
        float* fields[] = {&w.twastef, &w.cmarea, &w.cmr,  &w.cmdrop, &w.oil,  &w.solids, &w.vent,
                           &w.uvent,   &w.rsv1,   &w.dissol, &w.leng, &w.slope, &w.rsv3,  &w.rsv2,
                           &w.rad,     &w.temp,   &w.dp,   &w.rsv5,   &w.fra,  &w.rsv4};
        for (int k = 0; k < 20; ++k) *fields[k] = num(1 + k);
        break;
    }
    default:
        return false;
    }
    w.stat1 = 1;
    return true;
}

} // namespace tarven::unitinput
