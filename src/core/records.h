// The project's fixed records: a unit (`unitrec`), the system description
// (`systemrec`) and a waste stream (`wasterec`), with their exact disk forms.
//
// In memory a record is a plain struct with the record's field names; texts are
// held at their fixed width (cut or blank-padded whenever they are assigned) as
// single-byte Windows-1252 text, exactly as on disk. On disk the fields follow
// each other without gaps, little-endian; pack() and unpack() write and read
// them field by field at their offsets.
#pragma once

#include "core/fixedrec.h"
#include "core/textutil.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tarven {

// A text of exactly N single-byte characters. Assigning a longer text keeps its
// first N characters, a shorter one is padded with blanks; reading gives all N
// characters, trailing blanks included. A new text is N blanks.
template <std::size_t N>
class FixedText {
public:
    static constexpr std::size_t width = N;

    FixedText() : s_(N, ' ') {}
    explicit FixedText(std::string_view text) : s_(fixedText(text, N)) {}

    FixedText& operator=(std::string_view text) { s_ = fixedText(text, N); return *this; }
    FixedText& operator=(const char* text) { return *this = std::string_view(text); }
    FixedText& operator=(const std::string& text) { return *this = std::string_view(text); }

    const std::string& str() const { return s_; }
    operator const std::string&() const { return s_; }
    operator std::string_view() const { return s_; }
    // The text without its trailing blanks.
    std::string_view trimmed() const { return trimright(s_); }

    friend bool operator==(const FixedText& a, const FixedText& b) { return a.s_ == b.s_; }
    friend bool operator==(const FixedText& a, std::string_view b) { return a.s_ == b; }

private:
    std::string s_;
};

// Which unit a record in memory is, whatever number it holds now: a window
// open on a unit finds it again by this after the unit-range operations
// moved records to other numbers (records move with their tag; a record
// read from disk or cleared has none, 0). It is not part of the record's
// value: never written, and two records that differ only in it are equal.
struct UnitTag {
    std::uint32_t id = 0;
    friend bool operator==(const UnitTag&, const UnitTag&) { return true; }
};

// One unit of the network. Field order and types as on disk.
struct unitrec {
    static constexpr std::size_t recordLength = 166;

    FixedText<18> name;         // 0
    float temp = 0;             // 18   degrees C
    std::uint8_t type = 0;      // 22   unit-type code; 0 marks an empty record
    std::uint8_t commentslot = 0; // 23 0: no comment; 1 to 40: slot in unitcomments
    std::int16_t xstart = 0;    // 24   twips; the icon stands here
    std::int16_t ystart = 0;    // 26
    std::int16_t xend = 0;      // 28
    std::int16_t yend = 0;      // 30
    std::int16_t sheet = 0;     // 32   drawing sheet 1 to 7
    std::int16_t split1 = 0;    // 34
    std::int16_t split2 = 0;    // 36
    std::int16_t endunit = 0;   // 38   downstream unit; the unit's own number marks an exit
    std::int16_t startunit = 0; // 40   where a vent link or flow diversion starts
    std::int16_t waste = 0;     // 42   inlet wastes, indexes into wastes (0: none)
    std::int16_t waste2 = 0;    // 44
    std::int16_t waste3 = 0;    // 46
    std::int16_t divert = 0;    // 48   0: none; 1: to the end unit; k > 1: into waste k - 1
    float oil = 0;              // 50   g/s leaving the unit
    float solids = 0;           // 54   g/s leaving the unit
    std::int16_t openi = 0;     // 58
    std::int16_t openo = 0;     // 60
    std::int16_t open = 0;      // 62
    float slope = 0;            // 64
    float wflow = 0;            // 68   L/s in the line
    float leng = 0;             // 72
    float rad = 0;              // 76
    float cmr = 0;              // 80
    float cmdrop = 0;           // 84
    float cmarea = 0;           // 88
    std::int16_t vflag = 0;     // 92   vent flag for the collection air-flow network
    float vent = 0;             // 94
    float uvent = 0;            // 98   cm/s
    float csecth = 0;           // 102
    float csectl = 0;           // 106
    float depth = 0;            // 110
    float dp = 0;               // 114
    float rsv5 = 0;             // 118
    float rsv6 = 0;             // 122
    float rsv1 = 0;             // 126
    float rsv2 = 0;             // 130
    float rsv3 = 0;             // 134
    float rsv4 = 0;             // 138
    float dissol = 0;           // 142  g/s into the unit
    std::int16_t stat1 = 0;     // 146  1 once the parameters were stored from parmlist
    std::int16_t height = 0;    // 148  100 x the entered height
    float pH = 0;               // 150
    float sludge = 0;           // 154  biomass, g/s
    float twastef = 0;          // 158  total waste flow, L/s
    float fra = 0;              // 162  set by the depth-flow step
    UnitTag tag;                // in memory only

    bool operator==(const unitrec&) const = default;
};

// What a record written over a unit from elsewhere (a sheet's working
// record, a unit's parameters pasted) takes from the unit as it stands: its
// place on the drawing, its links, its wastes and diversion, which no sheet
// shows, and its tag: it stays the unit it was.
inline void keepunitplace(unitrec& work, const unitrec& unit) {
    work.xstart = unit.xstart;
    work.xend = unit.xend;
    work.ystart = unit.ystart;
    work.yend = unit.yend;
    work.sheet = unit.sheet;
    work.endunit = unit.endunit;
    work.startunit = unit.startunit;
    work.waste = unit.waste;
    work.waste2 = unit.waste2;
    work.waste3 = unit.waste3;
    work.divert = unit.divert;
    work.tag = unit.tag;
}

// The system description of the project.
struct systemrec {
    static constexpr std::size_t recordLength = 740;

    std::array<FixedText<40>, 11> sheettitle;     // 0: titles of sheets 1 to 7 in 1..7; text after "|" is the tab label
    FixedText<40> maintitle;                      // 440
    FixedText<20> author;                         // 480
    std::array<FixedText<40>, 6> projectcomments; // 500: 1 "Comments", 2..4 "comments (contd)"

    bool operator==(const systemrec&) const = default;
};

// One waste stream entering the network.
struct wasterec {
    static constexpr std::size_t recordLength = 490;
    static constexpr std::size_t concCount = 101; // conc(0) belongs to no compound

    FixedText<20> name;          // 0    "name"
    float solids = 0;            // 20   "solids (ppm)"
    float oil = 0;               // 24   "oil (ppm)"
    float dissolved = 0;         // 28   "dis.sol(ppm)"
    FixedText<20> color;         // 32   "color", a second name
    float temp = 0;              // 52   "temp (C)"
    float flow = 0;              // 56   "flow (l/s)"
    FixedText<10> code;          // 60   "code": GAS, DAYS.., NOC.., SOC.., OCC.., DIVERT
    float radius = 0;            // 70   "radius (cm)"
    float drop = 0;              // 74   "drop (cm)"
    float dropfraction = 0;      // 78   written by the waste-drop model
    float spare = 0;             // 82   reserved; kept as read. Of wastes 50, 51, 54, 57
                                 //      and 58 the aerator analysis reads it (its switch
                                 //      and settings, `setvalue`)
    std::array<float, concCount> conc{}; // 86  ppm of project compound k in element k

    bool operator==(const wasterec&) const = default;
};

// Writes the record into the first recordLength bytes of `out`; reads it from
// the first recordLength bytes of `in`. A buffer shorter than the record throws
// std::out_of_range and leaves nothing half-read in the record.
void pack(const unitrec& r, std::span<std::uint8_t> out);
void unpack(std::span<const std::uint8_t> in, unitrec& r);
void pack(const systemrec& r, std::span<std::uint8_t> out);
void unpack(std::span<const std::uint8_t> in, systemrec& r);
void pack(const wasterec& r, std::span<std::uint8_t> out);
void unpack(std::span<const std::uint8_t> in, wasterec& r);

// The name that marks the optimization record, and that record's type code.
inline constexpr std::string_view optimizeName = "optimize";
inline constexpr std::uint8_t optimizeTypeCode = 111;

// True when the record's name, without trailing blanks, is "optimize".
bool hasOptimizeName(const unitrec& r);

} // namespace tarven
