/*
 * Reads a predecessor project file into the numbered slots of a MosketFile and prepares them for
 * the unit builders. parsemosketfile fills the slots in file order, mosketfixups moves older
 * layouts to the current one, mosketmapkinds replaces the file's kinds by unit types, and
 * mosketcheck refuses values the conversion cannot use. The order matters: the fixups compare
 * unmapped kinds, the check tells converted elements by their mapped kind, and running either
 * rewriting step twice can change codes again. Refusals are thrown as MosketError. The companion
 * functions load the compound records stored beside the project.
 */
#include "exchange/mosketfile.h"

#include "core/fixedrec.h"
#include "core/fieldranges.h"
#include "core/numtext.h"
#include "core/project.h"
#include "core/textutil.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace tarven::exchange {
namespace {

// Blanks, tabs and line ends only from pos on: the end of the file.
bool atend(std::string_view text, std::size_t pos) {
    return text.find_first_not_of(" \t\r\n", pos) == std::string_view::npos;
}

// The item starting at pos is a quoted text whose closing quote is missing.
bool unclosedquote(std::string_view text, std::size_t pos) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    // An item that does not start with a quote cannot have an open one.
    if (pos >= text.size() || text[pos] != '"') return false;
    for (++pos; pos < text.size(); ++pos) {
        if (text[pos] != '"') continue;
        // A doubled quote stands for a quote inside the text, so both are skipped: "a""b" is
        // closed, while "a"" is still open at its end.
        if (pos + 1 < text.size() && text[pos + 1] == '"') { ++pos; continue; }
        return false;
    }
    return true;
}

// An item as a refusal quotes it: its first 40 characters, each control
// character written as its code ("\x00"), so that a NUL does not end the
// message.
std::string quotedtext(std::string_view s) {
    constexpr std::size_t shown = 40;
    std::string t;
    // Characters are tested one at a time, so a control character is replaced alone. The limit of
    // 40 counts characters of the item; the written codes can make the result longer.
    for (char c : s.substr(0, shown)) t += controlcharacter(std::string_view(&c, 1)) ? shownfieldtext({&c, 1}) : std::string(1, c);
    if (s.size() > shown) t += "...";
    return "\"" + t + "\"";
}

// A number item as a single, read whole (numberfield; an empty item is 0);
// why not, in `why`, when the item holds no number ("12abc", "1e", "nan")
// or a value a single cannot hold: beyond its range, or too small for it
// ("1e-400", "1e-320", "1e-50"), which would be imported as 0.
std::optional<float> singlevalue(std::string_view item, std::string& why) {
    const std::optional<double> d = numberfield(item);
    if (!d) {
        why = "is not a number";
        return std::nullopt;
    }
    // Tested while the value is still a double: after the conversion 1e-50 would be a plain 0 and
    // the loss could not be seen.
    why = fieldvalueproblem(*d);
    if (!why.empty()) return std::nullopt;
    return static_cast<float>(*d);
}

// m3/s as a short text, for messages about L/s flows.
std::string cubicmetres(float litres) {
    char buf[32];
    // %g keeps six significant digits, so 1234567.8 L/s reads 1234.57.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(litres / 1000));
    return buf;
}

// What the plant's elements send on (value 18) against the flows they
// receive; `refuse` throws.
template <class Refuse>
void checkplantflows(const MosketFile& f, const Refuse& refuse) {
    // Flows stand in the file in m3/s and are compared in L/s, as mosketplantflows works.
    const float inflow = f.parmlist[323] * 1000;
    // An inflow beyond single precision is refused with the inflow's waste.
    if (!std::isfinite(inflow)) return;
    const auto place = [](int e) { return " element " + std::to_string(e); };
    // First the negative ones, which would make the flows of the others no
    // numbers to compare with.
    for (int e = 1; e <= 15; ++e) {
        const float sent = f.value(e, 18), to = f.value(e, 19);
        const bool returned = to >= 1 && to <= 15 && to == std::floor(to);
        // mosketplantflows adds a return by its destination without asking whether the sender
        // exists, so a negative one matters even from an absent element.
        if (sent < 0 && (f.exists(e) || returned)) refuse(place(e), "value 18", sent, "is negative");
    }
    // Slot 18 is what mosketplantflows takes off before element 1, so it is held against the plant
    // inflow itself.
    const float before = f.parmlist[18];
    if (before > 0 && !(before * 1000 <= inflow))
        refuse("", "parmlist(18)", before, "is more than the " + cubicmetres(inflow) + " m3/s of the plant inflow");
    for (int e = 1; e <= 15; ++e) {
        const float sent = f.value(e, 18);
        if (!(sent > 0)) continue;
        if (!f.exists(e)) refuse(place(e), "value 18", sent, "is sent on by an element that does not exist");
        // The element's own return is left out, or it would raise its own limit: receiving 50 L/s
        // and returning 60 to itself, it would seem to receive 110.
        const float received = mosketplantflows(f, inflow, e)[static_cast<std::size_t>(e)];
        // Returns beyond single precision are refused with the unit they make.
        if (std::isfinite(received) && !(sent * 1000 <= received))
            refuse(place(e), "value 18", sent, "is more than the " + cubicmetres(received) + " m3/s the element receives");
    }
}

} // namespace

std::string mosketnotimported(const std::string& what, const std::string& path) {
    // Callers without a file name, such as buildmosketplant, pass an empty path; otherwise the
    // message shows the name without its folders.
    const std::string file = path.empty() ? "the file" : std::filesystem::path(path).filename().string();
    return "; the file is not imported. Correct " + what + " in " + file +
           " (or in the project the predecessor program saved it from, saving it again), then import the file again";
}

std::string mosketmakeroom(const std::string& what) {
    return ". Make room in this project (" + what + "), or choose File > \"New project\" first, then import the "
           "file again";
}

int MosketFile::compoundcount() const {
    // Cut to the limit and then down to a whole number, so 3.7 gives 3. A negative count, or one
    // that is not a number, fails the last test and gives 0.
    float n = resultlist[mosketCountSlot];
    if (n > mosketMaxCompounds) n = mosketMaxCompounds;
    return n > 0 ? static_cast<int>(n) : 0;
}

// Items are told apart by position alone: after the title come the result numbers, strings 1 to
// 10, the parameter numbers and strings 15 to 45. item counts from 1 after the title, so within
// the first section it equals the slot in resultlist. A number that cannot be read stops the parse
// with the item's number.
MosketFile parsemosketfile(std::string_view text, const std::string& name) {
    MosketFile f;
    std::size_t pos = 0;
    int item = 0;
    auto fail = [&](const std::string& why) {
        throw MosketError(name + ", item " + std::to_string(item) + ": " + why +
                          mosketnotimported("item " + std::to_string(item) + " (items are separated by commas or line "
                                            "ends; a text stands in double quotes)", name));
    };
    auto next = [&]() {
        // Tested before the item is read, while pos still stands at its start.
        if (unclosedquote(text, pos)) fail("a quoted text has no closing quote");
        return readlistitem(text, pos);
    };
    auto number = [&]() {
        std::string s = next();
        std::string why;
        auto v = singlevalue(s, why);
        if (!v) fail(quotedtext(s) + " " + why);
        return *v;
    };
    auto textitem = [&]() { return std::string(trimright(next(), " \t")); };

    if (!atend(text, pos)) f.title = textitem();
    // The next slot of each section; a section begins when the one before it is full. Strings 11
    // to 14 are not filled here.
    int r = 1, s = 1, p = 1, t = 15;
    while (!atend(text, pos)) {
        ++item;
        if (r <= mosketResultSlots) {
            f.resultlist[static_cast<std::size_t>(r)] = number();
            // Holds the last slot filled, so a file that ends early can be told by its counters.
            f.resultsread = r++;
        } else if (s <= 10) {
            f.mosketstrings[static_cast<std::size_t>(s)] = textitem();
            f.partsread = s++;
        } else if (p <= mosketParmSlots) {
            f.parmlist[static_cast<std::size_t>(p)] = number();
            f.parmsread = p++;
        } else if (t <= 45) {
            f.mosketstrings[static_cast<std::size_t>(t)] = textitem();
            f.tailstringsread = t++;
        } else {
            // Items beyond the last section are dropped, but a missing closing quote in them still
            // refuses the file.
            next();
        }
    }

    // A file whose numbers stop inside an element's 20 values was cut short.
    if (f.parmsread > 0 && f.parmsread < mosketParmSlots) {
        for (int e = 1; e <= mosketElements; ++e) {
            int first = MosketFile::slot(e, 0), last = MosketFile::slot(e, mosketElementValues - 1);
            // Stopping on an element's last value counts as complete; a file whose last number is
            // one of values 0 to 18 was cut.
            if (f.parmsread >= first && f.parmsread < last)
                throw MosketError(name + ": the file ends inside element " + std::to_string(e) + " (after its value " +
                                  std::to_string(f.parmsread - first) + ", item " + std::to_string(item) +
                                  "): it was cut short, and the file is not imported. Import a whole copy of it (one "
                                  "the predecessor program saved)");
        }
    }

    float n = f.resultlist[mosketCountSlot];
    if (n < 0 || n > std::numeric_limits<std::int16_t>::max()) {
        // The counter stands at the end of the file by now, so it is set back to the count's own
        // item before fail quotes it.
        item = mosketCountSlot;
        fail("the compound count " + std::string(trimends(numtext(n))) + " is not a count");
    }
    if (n > mosketMaxCompounds) f.resultlist[mosketCountSlot] = mosketMaxCompounds;
    // Kept here because mosketfixups and mosketmapkinds later rewrite value 0.
    f.kind16 = f.value(16, 0);
    return f;
}

MosketFile readmosketfile(const std::string& path) {
    // Binary mode hands the bytes over without translating line ends; atend accepts both carriage
    // returns and line feeds.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw MosketError(path + ": the file cannot be opened. Choose a predecessor project file (.cwd) that exists "
                                 "and that you may read");
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad())
        throw MosketError(path + ": the file cannot be read. Copy it to a local folder and import the copy");
    return parsemosketfile(ss.str(), path);
}

// Stops at the first value it refuses. It expects fixed-up and mapped data, because it reads the
// general values from slots 321 to 325 and picks converted elements by a kind below 17.
void mosketcheck(const MosketFile& f, const std::string& name) {
    const auto refuse = [&](const std::string& place, const std::string& field, double v, const std::string& why) {
        throw MosketError(refusedvaluetext(name + place, field, v, why) +
                          mosketnotimported("that value" + (place.empty() ? std::string() : " of" + place), name));
    };
    const auto notnegative = [&](const std::string& place, const std::string& field, double v) {
        if (const std::string why = fieldvalueproblem(v, FieldRange::NotNegative); !why.empty())
            refuse(place, field, v, why);
    };
    const int N = f.compoundcount();
    // Compound i has its database record number in slot 110 + i and a value that may not be
    // negative in slot 130 + i.
    for (int i = 1; i <= N; ++i) {
        const double record = f.resultlist[static_cast<std::size_t>(110 + i)];
        if (!isstoredcode(record)) refuse("", "resultlist(" + std::to_string(110 + i) + ")", record,
                                          "is not a compound database record number");
        notnegative("", "resultlist(" + std::to_string(130 + i) + ")", f.resultlist[static_cast<std::size_t>(130 + i)]);
    }
    // The wind speed, in the general settings' one range, and the plant
    // inflow (flow, dissolved solids, solids).
    const double wind = f.parmlist[321];
    if (const std::string why = fieldvalueproblem(wind, generalfieldrange("dissol")); !why.empty())
        refuse("", "parmlist(321) (" + generalfieldcaption("dissol") + ")", wind, why);
    for (int slot : {323, 324, 325})
        notnegative("", "parmlist(" + std::to_string(slot) + ")", f.parmlist[static_cast<std::size_t>(slot)]);
    for (int e = 1; e <= mosketElements; ++e) {
        if (!f.exists(e)) continue;
        const std::string place = " element " + std::to_string(e);
        const auto value = [&](int j) { return "value " + std::to_string(j); };
        // The count of parallel units of a plant element; 6 or more make none.
        if (e <= 15 && !(f.value(e, 1) <= maxUnits))
            refuse(place, value(1), f.value(e, 1), "is more parallel units than a project holds (" +
                                                        std::to_string(maxUnits) + ")");
        // The builders pass both through storedcode: value 13 becomes the unit's open field and
        // value 19 the return destination.
        for (int j : {13, 19})
            if (!isstoredcode(f.value(e, j))) refuse(place, value(j), f.value(e, j), "is not a code");
        // An element converted as a collection element: its area, inflow,
        // diameter, length and cumulative flow.
        if (e >= 16 || f.value(e, 0) < 17)
            for (int j : {3, 6, 8, 9, 10}) notnegative(place, value(j), f.value(e, j));
    }
    // Runs after slot 323 has been tested, since the other flows are measured against that inflow.
    checkplantflows(f, refuse);
}

std::array<float, 16> mosketplantflows(const MosketFile& f, float inflow, int leftout) {
    std::array<float, 16> flows{};
    float Qp = inflow;
    for (int e = 1; e <= 15; ++e) {
        const float sent = f.parmlist[static_cast<std::size_t>(20 * e - 2)];
        if (sent > 0) Qp -= sent * 1000;
        for (int m = 1; m <= 15; ++m)
            if (m != leftout && f.value(m, 19) == e) Qp += f.value(m, 18) * 1000;
        // Noted before the reset below, so an absent element still shows what reaches it, while
        // the next one starts again from 0.
        flows[static_cast<std::size_t>(e)] = Qp;
        if (!f.exists(e)) Qp = 0;
    }
    return flows;
}

void mosketfixups(MosketFile& f) {
    const float v = f.version();
    // A file below version 2 also passes through the block for versions below 3.
    if (v < 2) {
        for (int e = 16; e <= mosketElements; ++e) {
            float& k = f.value(e, 0);
            // Rounded so that a slightly inexact code still matches. Kinds 19 to 23 move up by
            // four, for example 20 to 24, and must do so before mosketmapkinds reads them.
            double whole = std::nearbyint(k);
            if (whole >= 19 && whole <= 23) k = static_cast<float>(whole + 4);
        }
    }
    if (v < 3) {
        for (int e = 1; e <= 15; ++e) {
            // For kind 4, a 1 in value 11 moves to value 17.
            if (std::nearbyint(f.value(e, 0)) == 4 && f.value(e, 11) == 1) {
                f.value(e, 11) = 0;
                f.value(e, 17) = 1;
            }
        }
        // Slots 301 to 306 are copied to 321 to 326, where mosketcheck looks for the wind speed
        // and the plant inflow.
        for (int i = 0; i < 6; ++i) f.parmlist[static_cast<std::size_t>(321 + i)] = f.parmlist[static_cast<std::size_t>(301 + i)];
    }
}

// The single kinds have to be tested before the ranges: 24 gives 7 although it lies above 23, and
// 27 falls through to 10 unless value 13 is 1. What remains from 1 to 22 moves up by 20, so 4
// gives 24, and stays clear of the limit of 17 below which elements are converted by
// Builder::convert. Below 1 the result is 0.
float mosketkind(float k, float value13) {
    if (k == 23) return 3;
    if (k == 3) return 1.1f;
    if (k == 17) return 13;
    if (k == 24) return 7;
    if (k == 25) return 5;
    if (k == 26) return 15;
    if (k == 27 && value13 == 1) return 1;
    if (k > 23) return 10;
    if (k < 1) return 0;
    return k + 20;
}

void mosketmapkinds(MosketFile& f) {
    // Not repeatable: kind 23 becomes 3 here, and a second run would turn that into 1.1.
    for (int e = 1; e <= mosketElements; ++e) f.value(e, 0) = mosketkind(f.value(e, 0), f.value(e, 13));
}

std::string mosketcompanionpath(const std::string& path) {
    // Swaps the last three characters and keeps the dot: plant.cwd gives plant.ccc. The extension
    // must therefore be three characters long.
    return path.substr(0, path.size() >= 3 ? path.size() - 3 : 0) + "ccc";
}

std::vector<std::optional<compoundrec>> readmosketcompanion(const std::string& path, int count) {
    // Record i goes to index i and index 0 stays empty; a negative count gives a single empty
    // entry.
    std::vector<std::optional<compoundrec>> records(static_cast<std::size_t>(std::max(count, 0) + 1));
    std::error_code ec;
    // A missing companion file is no error: the caller gets empty entries.
    if (!std::filesystem::exists(path, ec)) return records;
    RecordFile file;
    // What to do about a companion file that cannot be read.
    const std::string todo = "; the file is not imported. The companion file holds the compound records of the "
                             "project beside it: put the one the predecessor program saved there, or remove what "
                             "stands in its place to import the project without it";
    if (!file.openReadOnly(path, kCompoundRecLength)) throw MosketError(path + ": " + file.error() + todo);
    const long held = file.count();
    std::vector<std::uint8_t> buf(kCompoundRecLength);
    // Entries beyond the records the file holds stay empty, so a short companion file is accepted.
    for (int i = 1; i <= count && i <= held; ++i) {
        if (!file.read(i, buf))
            throw MosketError(path + ", record " + std::to_string(i) + ": the record cannot be read" + todo);
        records[static_cast<std::size_t>(i)] = unpackCompound(buf);
    }
    return records;
}

bool mosketrecordcounts(const compoundrec& r) { return r.number >= 1 && r.number <= 1999; }

std::optional<float> mosketconcentration(const compoundrec& r) {
    // The length is tested first so that the index is valid; tempfactor is returned as the
    // concentration when the tail's last byte is an x.
    if (r.tail.size() >= compoundfield::tailWidth && r.tail[compoundfield::tailWidth - 1] == 'x') return r.tempfactor;
    return std::nullopt;
}

} // namespace tarven::exchange
