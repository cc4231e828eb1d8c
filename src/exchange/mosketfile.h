// Project files of the predecessor product MOSKET: the list-format project
// file (default extension "cwd") and its companion file of compound records
// (same path, "ccc" for the last three characters).
//
// The reader fills one reading object, `MosketFile`, from scratch on every
// read: nothing of an earlier file survives into the next. The version
// fix-ups and the kind mapping then normalise the element values in place,
// before the network builders (mosketbuild.h) turn them into units.
//
// Items of the project file, in order: the title; 160 numbers (resultlist
// 1..160); 10 texts (mosketstrings 1..10); 850 numbers (parmlist 1..850);
// 31 texts (mosketstrings 15..45); any further texts are read and dropped.
// Reading stops quietly at the end of the file, except inside an element's
// 20 values, which marks a file cut short.
#pragma once

#include "core/compoundrec.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarven::exchange {

// A project file or companion file that cannot be read; what() names the
// file and the item.
class MosketError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How a refusal of the import ends: that nothing is imported, and what the
// user can do: correct `what` (a value, an item, a record) in the file
// `path` names (its name alone is given: the refusal names the whole path
// first) and import the file again.
std::string mosketnotimported(const std::string& what, const std::string& path);
// The end of a refusal that the project in memory causes (no room for the
// units or compounds, no free wastes): what to free, or a new project.
std::string mosketmakeroom(const std::string& what);

inline constexpr int mosketResultSlots = 160;
inline constexpr int mosketParmSlots = 850;
inline constexpr int mosketStringSlots = 50;
inline constexpr int mosketElements = 30;       // 1..15 the plant, 16..30 the collection line
inline constexpr int mosketElementValues = 20;  // values 0..19
inline constexpr int mosketMaxCompounds = 99;
inline constexpr int mosketVersionSlot = 841;
inline constexpr int mosketCountSlot = 44;      // resultlist: the compound count

struct MosketFile {
    std::string title;                                        // item 0, up to 40 characters kept by the caller
    std::array<float, mosketResultSlots + 1> resultlist{};    // 1..160
    std::array<std::string, mosketStringSlots + 1> mosketstrings{}; // 1..10 and 15..45
    std::array<float, mosketParmSlots + 1> parmlist{};        // 1..850
    // How far each block got: the last slot read (0 when none).
    int resultsread = 0, partsread = 0, parmsread = 0, tailstringsread = 0;
    // The kind code of element 16 as the file holds it, kept by the reader
    // (the fix-ups and the mapping change only value 0 itself): the
    // collection inflow enters the line's second element when it was 6, the
    // first otherwise.
    float kind16 = 0;

    // parmlist slot of element e (1..30), value j (0..19).
    static int slot(int e, int j) { return (e <= 15 ? 20 * e : 180 + 20 * e) + j; }
    float value(int e, int j) const { return parmlist[static_cast<std::size_t>(slot(e, j))]; }
    float& value(int e, int j) { return parmlist[static_cast<std::size_t>(slot(e, j))]; }
    // The element exists: its kind code (value 0) and value 1 are above 0.
    bool exists(int e) const { return value(e, 0) > 0 && value(e, 1) > 0; }
    float version() const { return parmlist[mosketVersionSlot]; }
    // The number of compounds (resultlist 44, at most 99): the whole part.
    int compoundcount() const;
    // Which existing collection element (1st or 2nd) receives the collection
    // inflow: 2 when element 16's kind code before mapping was 6, else 1.
    int inflowrank() const { return kind16 == 6.0f ? 2 : 1; }
    // Cumulative flow C(m) = parmlist(445 + m), m = 0..30.
    float cumulative(int m) const { return parmlist[static_cast<std::size_t>(445 + m)]; }
    const std::string& text(int i) const { return mosketstrings[static_cast<std::size_t>(i)]; }
};

// Reads the project file at `path` into a fresh MosketFile and caps the
// compound count at 99. Throws MosketError (naming the path and the item, 0
// for the title) for a file that cannot be opened, a number item that is no
// number, a text with no closing quote, a compound count below 0 or beyond a
// 16-bit count, and a file that ends inside an element. An empty number item
// reads as 0.
MosketFile readmosketfile(const std::string& path);
// The same from the file's text; `name` names it in messages.
MosketFile parsemosketfile(std::string_view text, const std::string& name);

// Range checks of every value the import takes from a read, fixed-up and
// kind-mapped file, before it changes anything; throws MosketError for the first value refused, in the
// form "<name> element 17: field value 8 value -2 is negative; the file is
// not imported": a compound record number (resultlist 111..) that no record
// number can be, a negative concentration (resultlist 131..), wind speed or
// plant inflow (parmlist 321, 323 to 325), and of every
// existing element a count of parallel units (value 1 of elements 1 to 15)
// above 400, an opening or return code (values 13, 19) that no code can be,
// and of an element converted as a collection element (every element of the
// line, a plant element of a mapped kind below 17) a negative area, inflow,
// diameter, length or cumulative flow (values 3, 6, 8, 9, 10). The values the builders compute from these
// are checked as they store each unit (mosketbuild.h).
// What a plant element sends on (value 18, m3/s) is refused when it is
// negative (of an element that exists or returns to one), or more than the
// flow the element receives from the plant inflow and the other elements'
// returns (mosketplantflows without its own return; an element that does
// not exist receives none); so is parmlist(18), taken off before element 1,
// when it is more than the plant inflow. So no flow of the plant's first
// pass is negative.
void mosketcheck(const MosketFile& f, const std::string& name);

// The running flow of the plant's first pass, L/s, from the plant inflow
// `inflow` (L/s): element e (1 to 15) receives flows[e], the flow that
// the element before it passes on, less what that element sends on (its
// value 18 times 1000 when above 0; parmlist(18) before element 1), plus
// value 18 times 1000 of every element whose value 19 is e. An element that
// does not exist passes on nothing. The sending of element `leftout` (1 to
// 15; 0 none) is not added at its destination.
std::array<float, 16> mosketplantflows(const MosketFile& f, float inflow, int leftout = 0);

// The version fix-ups, by V = parmlist(841): V below 2 moves collection
// kind codes 19..23 (rounded) up by 4; V below 3 turns a plant kind-4
// element's value 11 of 1 into value 11 = 0 and value 17 = 1, then copies
// slots 301..306 into 321..326.
void mosketfixups(MosketFile& f);

// The kind code of one element mapped to a unit-type code (first match wins):
// 23 -> 3, 3 -> 1.1 (the open U drain marker), 17 -> 13, 24 -> 7, 25 -> 5,
// 26 -> 15, 27 with value 13 = 1 -> 1, above 23 -> 10, below 1 -> 0,
// otherwise k + 20.
float mosketkind(float k, float value13);
// Maps the kind codes of elements 1..30 in place.
void mosketmapkinds(MosketFile& f);

// The companion file's path: the project file's path with "ccc" in place of
// its last three characters.
std::string mosketcompanionpath(const std::string& path);

// Records 1..count of the companion file, element i for record i (element 0
// unused); a record the file does not hold is empty. A companion file that
// does not exist holds none; a file that exists but cannot be read throws
// MosketError.
std::vector<std::optional<compoundrec>> readmosketcompanion(const std::string& path, int count);

// A companion record counts when its number is from 1 to 1999.
bool mosketrecordcounts(const compoundrec& r);
// The concentration (ppm) that a record marked with a lower-case "x" as the
// seventh character of its 7-character text carries in its biorate
// temperature-factor field; none without the mark.
std::optional<float> mosketconcentration(const compoundrec& r);

} // namespace tarven::exchange
