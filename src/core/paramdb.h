// The parameter database collect.cwp: fixed 172-byte records holding, for
// every unit parameter, its caption, expected range, default and help texts;
// for every unit type its name and the list of its parameter records; and the
// two lists of general defaults.
//
// Record numbering (record n at byte (n - 1) x 172):
//   1 to 398     parameter records
//   399          second list of general defaults (position list in text1)
//   400          first list of general defaults (position list in text1)
//   400 + t      unit type t: caption = the type's name, text1 = its position list
//   549 + code, 577  livestock data records
#pragma once

#include "core/fixedrec.h"
#include "core/records.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarven {

struct paramrec {
    static constexpr std::size_t recordLength = 172;
    static constexpr std::size_t captionWidth = 40;
    static constexpr std::size_t textWidth = 60;

    FixedText<captionWidth> caption; // 0   the parameter's caption, or a type record's type name
    float low = 0;                   // 40  low end of the expected range
    float defaultvalue = 0;          // 44  the default value
    float high = 0;                  // 48  high end of the expected range
    FixedText<textWidth> text1;      // 52  comment line; the position list of a list record
    FixedText<textWidth> text2;      // 112 second text; "&H" and three digits give a help context

    bool operator==(const paramrec&) const = default;
};

void pack(const paramrec& r, std::span<std::uint8_t> out);
void unpack(std::span<const std::uint8_t> in, paramrec& r);

namespace paramrecord {
inline constexpr long generalList2 = 399; // calculation parameters (1-9), general settings set 2 (10-20)
inline constexpr long generalList1 = 400; // general settings set 1 (1-20)
inline constexpr long typeBase = 400;     // record 400 + t names unit type t
inline constexpr long lastRecord = 700;   // the file may hold this many records
inline constexpr int listPositions = 20;  // positions a 60-character list holds
} // namespace paramrecord

// Position i (from 1) of a position list: characters 3i - 2 to 3i read as a
// decimal number (leading blanks or zeros allowed; a field that does not start
// with a number reads 0), rounded to the nearest whole number. A position past
// the end of the text reads 0.
int listposition(std::string_view list, int i);

// The value a default takes on its way into the working list: the shortest
// decimal text of at most seven significant digits, read back.
double viadecimaltext(float v);

// The open collect.cwp. Every read through readparam() replaces the whole of
// `parambuf`; record() reads without touching it. Both move the one file
// position, so a thread of its own reads through its own open copy.
class ParamDatabase {
public:
    static constexpr const char* kFileName = "collect.cwp";

    // Opens datafolder + "collect.cwp" for reading and writing, closing it
    // first; the file is created empty when it does not exist. False with the
    // reason in *error on failure.
    bool open(const std::string& datafolder, std::string* error = nullptr);
    // Opens it for reading only; writes are then refused with a reason that
    // says so. open() falls back to this when the file may not be written.
    bool openReadOnly(const std::string& datafolder, std::string* error = nullptr);
    bool isReadOnly() const { return readOnly_; }
    void close() { file_.close(); }
    bool isOpen() const { return file_.isOpen(); }
    const std::string& path() const { return file_.path(); }
    // Whole records in the file.
    long count() const { return file_.isOpen() ? file_.count() : 0; }

    // Reads record n into parambuf and returns it. A record that the file
    // does not hold (n below 1, past the end, or no file open) reads as the
    // blank record: blank texts and zero values.
    const paramrec& readparam(long n);
    paramrec record(long n) const;
    // Writes record n (1 to 700); false with the reason in *error on failure.
    bool write(long n, const paramrec& r, std::string* error = nullptr);

    paramrec parambuf;
    // text1 of the list record (399, 400 or 400 + t) read last for a list.
    std::string parmnumbers;

private:
    RecordFile file_;
    bool readOnly_ = false;
};

// The unit-type list of the main window: the captions of records 401 to 449
// and 451 to 456 (types 1 to 49 and 51 to 56), trailing blanks kept.
inline constexpr int unitTypeListSize = 55;
std::vector<std::string> readunittypelist(const ParamDatabase& db);
// List position (from 0) of unit type t, or -1 for a type the list lacks.
int unittypelistindex(int t);
// The name of unit type t wherever a unit's type is written: the list's name,
// and for the livestock types after it and the receptor (57 to 62), which the
// list does not hold, the caption of the type's own record; the empty name
// for any other type.
std::string unittypename(std::span<const std::string> list, const ParamDatabase& db, int t);

} // namespace tarven
