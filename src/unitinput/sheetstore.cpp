/*
 * Turns the typed rows of a property sheet into fields of a unit record, and answers beforehand
 * whether a row's text or value can go in. The checks change nothing; storesheettexts does the
 * writing and reports no bad text, so the checks belong before it. The row and field lookups read
 * their lists through rowfields, while the store writes modes 9, 11 and 12 from tables of its own,
 * so both orders must agree. No state is kept between calls.
 */
#include "unitinput/sheetstore.h"

#include "core/fieldranges.h"
#include "core/fixedrec.h"
#include "core/numtext.h"
#include "core/projectfiles.h"
#include "core/textutil.h"

#include <cmath>
#include <utility>

namespace tarven::unitinput {

int storemodefortype(int type) {
    if (type < 16) return storeCollection;
    if (type >= 47 && type <= 49) return storeDiversion;
    return storeTreatment;
}

// The row has no upper limit here: row 25 of mode 13 answers true although that sheet has 20 rows.
bool sheetnumberrow(int mode, int row) {
    switch (mode) {
    case storeCollection:
    case storeTreatment:
    case storeDiversion: return row >= 2;
    case storeGeneral:
    case storeCalculation:
    case storeGeneral2:
    case 0: return row >= 1;
    default: return false;
    }
}

std::string rowtextproblem(std::string_view text) { return numbertextproblem(text); }

std::optional<double> boxnumber(std::string_view text) {
    if (!rowtextproblem(text).empty()) return std::nullopt;
    return numberfield(text);
}

std::string refusedbox(std::span<const NumberBox> boxes) {
    for (const NumberBox& b : boxes) {
        // A window's own figure is refused only for a text that is no number.
        const BoxNumber read = readbox(b.caption, b.text, b.own ? FieldRange::Any : b.range);
        // An own figure of 104 % passes even if readbox refuses it, because its text is a number;
        // "abc" is refused in either kind of box.
        if (!read.value && (!b.own || !rowtextproblem(b.text).empty())) return read.refusal;
    }
    return {};
}

namespace {

// Element k belongs to row k + 1. Other modes get an empty list, so both lookups below find
// nothing for them.
std::span<const std::string_view> rowfields(int mode) {
    // The layouts by a type of each.
    switch (mode) {
    case storeCollection: return unitsheetfields(1);
    case storeTreatment: return unitsheetfields(21);
    case storeDiversion: return unitsheetfields(47);
    case storeGeneral: return generalsheetfields();
    default: return {};
    }
}

} // namespace

int sheetrowoffield(int mode, std::string_view field) {
    const auto rows = rowfields(mode);
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (rows[k] == field) return static_cast<int>(k) + 1;
    // The treatment layout copies row 2 (the water temperature) into temp.
    if (mode == storeTreatment && field == "temp") return 2;
    return 0;
}

std::string_view sheetfieldofrow(int mode, int row) {
    const auto rows = rowfields(mode);
    // Row 0 must be stopped before the subtraction, which would wrap to a huge index.
    return row >= 1 && static_cast<std::size_t>(row) <= rows.size() ? rows[static_cast<std::size_t>(row) - 1]
                                                                    : std::string_view();
}

// The empty probe record serves only to ask whether the field is single-precision: unitsinglevalue
// gives null for a whole-number field, and just those are judged here.
std::string wholerowproblem(int type, int mode, int row, double value) {
    const std::string_view field = sheetfieldofrow(mode, row);
    unitrec probe;
    if (field.empty() || field == "name" || unitsinglevalue(probe, field)) return {};
    return fieldvalueproblem(value, unitfieldrange(type, field));
}

// `rows`, not the length of `texts`, decides what is kept: with 5 texts and rows = 20, row 6 is
// overwritten from an empty text; with rows = 5 it stays.
bool storesheettexts(unitrec& w, int mode, std::span<const std::string> texts, int rows) {
    auto text = [&](int row) -> std::string_view {
        return row >= 1 && static_cast<std::size_t>(row) <= texts.size() ? std::string_view(texts[row - 1])
                                                                          : std::string_view();
    };
    // Rows past the sheet's last row keep the field's value.
    auto shown = [&](int row) { return row <= rows; };
    auto num = [&](float& f, int row) {
        if (shown(row)) f = static_cast<float>(leadingnumber(text(row)));
    };
    // 2.5 is stored as 2, and 40000 as 32767.
    auto whole = [&](std::int16_t& f, int row) {
        if (shown(row)) f = roundToInt16(leadingnumber(text(row)));
    };
    auto name = [&](int row) {
        if (shown(row)) w.name = text(row);
    };

    switch (mode) {
    case storeCollection: {
        name(1);
        float* singles[] = {&w.temp, &w.twastef, &w.cmarea, &w.cmr, &w.cmdrop};
        for (int k = 0; k < 5; ++k) num(*singles[k], 2 + k);
        whole(w.open, 7);
        whole(w.openi, 8);
        whole(w.openo, 9);
        float* rest[] = {&w.rad, &w.leng, &w.slope, &w.rsv1, &w.rsv2, &w.rsv3, &w.rsv4, &w.rsv5, &w.rsv6, &w.pH};
        for (int k = 0; k < 10; ++k) num(*rest[k], 10 + k);
        break;
    }
    case storeTreatment: {
        name(1);
        // In row order, rows 2 to 19; moving an entry sends a typed value into another field.
        float* fields[] = {&w.leng, &w.rad,  &w.cmr,  &w.cmdrop, &w.cmarea, &w.vent, &w.uvent, &w.csecth, &w.csectl,
                           &w.depth, &w.dp,  &w.rsv5, &w.rsv6,   &w.rsv1,   &w.rsv2, &w.rsv3,  &w.rsv4,   &w.pH};
        for (int k = 0; k < 18; ++k) num(*fields[k], 2 + k);
        // Must follow the loop, which has just stored row 2 in leng. Types 16 to 20, 46 and 50
        // keep their temp.
        if (shown(2) && ((w.type >= 21 && w.type <= 45) || w.type > 50)) w.temp = w.leng;
        break;
    }
    case storeDiversion:
        name(1);
        num(w.twastef, 2);
        num(w.rsv5, 3);
        num(w.rsv4, 4);
        break;
    case storeGeneral: {
        const auto fields = generalsheetfields();
        // The pointer is used unchecked, so each name in the list must be a single-precision
        // field.
        for (std::size_t k = 0; k < fields.size(); ++k) num(*unitsinglevalue(w, fields[k]), static_cast<int>(k) + 1);
        break;
    }
    case storeCalculation: {
        std::int16_t* counts[] = {&w.waste, &w.waste2, &w.waste3, &w.divert};
        for (int k = 0; k < 4; ++k) whole(*counts[k], 1 + k);
        num(w.csecth, 5);
        num(w.pH, 6);
        num(w.sludge, 7);
        whole(w.xstart, 8);
        whole(w.ystart, 9);
        return true; // the general record's mark belongs to set 1
    }
    // For rows 5 and 6 the limit is tested before rounding: 29999.6 passes and is stored as 30000,
    // while 30000 leaves the field as it was.
    case storeGeneral2: {
        whole(w.startunit, 1);
        num(w.csectl, 2);
        num(w.depth, 3);
        num(w.rsv6, 4);
        // The opening counts take only numbers below 30000.
        for (auto [field, row] : {std::pair{&w.openi, 5}, std::pair{&w.openo, 6}})
            if (shown(row) && leadingnumber(text(row)) < 30000) whole(*field, row);
        whole(w.xend, 7);
        whole(w.yend, 8);
        whole(w.split1, 9);
        num(w.wflow, 10);
        whole(w.split2, 11);
        return true;
    }
    default:
        return false;
    }
    w.stat1 = 1;
    return true;
}

} // namespace tarven::unitinput
