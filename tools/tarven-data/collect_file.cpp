// The parameter database collect.cwp (172-byte records) from every
// data/src/collect_*.tsv, read in name order. A file is one of three kinds,
// told by its header:
//   parameter records  record, caption, low, default, high, text1, text2, source
//   list records       record, caption, positions, source (and, optionally,
//                      results)
//   data records       record, caption, low, default, high, c1 to c6, text1, source
// A list record (399, 400 and 401 to 462) holds in text1 its position list:
// the parameter records of positions 1 to 20, written as three-character
// fields; "0" in `positions` leaves a position empty. A unit type's record
// may name in `results` the records whose captions name the values its model
// lists for the report, at most 18, written the same way into text2. A data record (521 to
// 605, the livestock data) holds in text2 the six numbers c1 to c6, each
// right-aligned in a 10-character field (an empty cell is 0).
//
// Low and high are the ends of the expected range of a parameter record. An
// empty end bounds nothing on its side (it is written as 0), and a row whose
// ends are both 0 has no range. The default of a parameter record (1 to 398)
// must lie within the ends it has.
//
// Refused: a record number outside 1 to 700 or defined twice (in any of the
// files), a text too long for its field or outside the Windows-1252 code page,
// a row without its source, a default outside its range, and a position that
// names a record that is not a defined parameter record. The file is written
// with all 700 records; records no source defines are blank.
#include "generator.h"
#include "tsv.h"

#include "core/numtext.h"
#include "core/paramdb.h"
#include "platform/codepage.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tarven::datagen {

namespace {

struct Defined {
    paramrec rec;
    bool isList = false;
    std::vector<int> positions; // list records only
    std::vector<int> results;   // list records only: the result captions
    const TsvRow* row = nullptr;
};

std::string cp1252(const TsvRow& row, const std::string& column, std::size_t width) {
    const std::string& text = row.text(column);
    std::string out = utf8ToCp1252(text);
    if (cp1252ToUtf8(out) != text) row.fail(column + " \"" + text + "\" holds a character outside the Windows-1252 code page");
    if (out.size() > width)
        row.fail(column + " \"" + text + "\" is " + std::to_string(out.size()) + " characters long; the field holds " +
                 std::to_string(width));
    return out;
}

float single(const TsvRow& row, const std::string& column) {
    const double v = row.number(column);
    if (std::fabs(v) > FLT_MAX) row.fail(column + " " + row.text(column) + " does not fit a single-precision field");
    return static_cast<float>(v);
}

std::optional<float> optionalSingle(const TsvRow& row, const std::string& column) {
    if (row.empty(column)) return std::nullopt;
    return single(row, column);
}

// Records 1 to 398 are parameter records, whose low and high are a range;
// the data records above the lists use the three values otherwise.
bool isParameterRecord(long n) { return n >= 1 && n < paramrecord::generalList2; }

// Refuses a default that lies outside the ends the row gives.
void checkRange(const TsvRow& row, long n, std::optional<float> low, float def, std::optional<float> high) {
    if (!isParameterRecord(n) || (low && high && *low == 0 && *high == 0)) return;
    const std::string what = "record " + std::to_string(n) + ": the default " + row.text("default");
    if (low && def < *low) row.fail(what + " lies below the low end " + row.text("low"));
    if (high && def > *high) row.fail(what + " lies above the high end " + row.text("high"));
}

std::vector<int> positionList(const TsvRow& row, const std::string& column = "positions",
                              std::size_t most = paramrecord::listPositions) {
    std::vector<int> out;
    std::istringstream in(row.text(column));
    std::string item;
    while (in >> item) {
        const std::optional<double> v = wholenumber(item);
        if (!v || *v != std::floor(*v) || *v < 0 || *v > 999)
            row.fail("position \"" + item + "\" is not a record number from 0 to 999");
        out.push_back(static_cast<int>(*v));
    }
    if (out.size() > most)
        row.fail(column == "positions" ? "the position list has " + std::to_string(out.size()) +
                                             " positions; a list holds 20"
                                       : "the " + column + " list has " + std::to_string(out.size()) +
                                             " positions; it holds " + std::to_string(most));
    return out;
}

// The livestock data records.
constexpr long kFirstDataRecord = 521;
constexpr long kLastDataRecord = 605;
constexpr std::size_t kNumberWidth = 10;
// The result fields of a type record: 54 characters of its second text.
constexpr std::size_t kResultFields = 18;

// c1 to c6 as six right-aligned 10-character fields, each read back as
// the number the row gives.
std::string numberColumns(const TsvRow& row) {
    std::string text;
    for (int i = 1; i <= 6; ++i) {
        const std::string column = "c" + std::to_string(i);
        std::string field = row.empty(column) ? "0" : row.text(column);
        if (!row.empty(column)) {
            const double v = row.number(column);
            if (field.size() > kNumberWidth || static_cast<float>(leadingnumber(field)) != static_cast<float>(v))
                row.fail(column + " \"" + field + "\" does not fit a 10-character number field");
        }
        text += std::string(kNumberWidth - field.size(), ' ') + field;
    }
    return text;
}

std::string listText(const std::vector<int>& positions) {
    std::string text;
    for (int p : positions) {
        std::string f = std::to_string(p);
        text += std::string(3 - f.size(), ' ') + f;
    }
    return text;
}

} // namespace

void generateCollectFile(const Context& ctx) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(ctx.sourceDir)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.starts_with("collect_") && name.ends_with(".tsv")) files.push_back(name);
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) throw DataError(ctx.sourceDir + ": no collect_*.tsv source for collect.cwp");

    std::vector<TsvTable> tables; // kept for the rows that the records point at
    std::map<long, Defined> records;

    for (const std::string& name : files) {
        const TsvTable& table = tables.emplace_back(TsvTable::read(ctx.source(name)));
        const bool isList = table.hasColumn("positions");
        const bool isData = table.hasColumn("c1");
        if (isList)
            table.require({"record", "caption", "positions", "source"});
        else if (isData)
            table.require({"record", "caption", "low", "default", "high", "c1", "c2", "c3", "c4", "c5", "c6", "text1",
                           "source"});
        else
            table.require({"record", "caption", "low", "default", "high", "text1", "text2", "source"});

        for (const TsvRow& row : table.rows()) {
            const long n = isList   ? row.integer("record", 399, 462)
                           : isData ? row.integer("record", kFirstDataRecord, kLastDataRecord)
                                    : row.integer("record", 1, paramrecord::lastRecord);
            if (row.empty("source")) row.fail("record " + std::to_string(n) + " does not say where its values come from");
            if (auto it = records.find(n); it != records.end())
                row.fail("record " + std::to_string(n) + " is already defined at " + it->second.row->where());

            Defined d;
            d.isList = isList;
            d.row = &row;
            d.rec.caption = cp1252(row, "caption", paramrec::captionWidth);
            if (isList) {
                d.positions = positionList(row);
                d.rec.text1 = listText(d.positions);
                if (table.hasColumn("results")) {
                    d.results = positionList(row, "results", kResultFields);
                    d.rec.text2 = listText(d.results);
                }
            } else {
                const std::optional<float> low = optionalSingle(row, "low");
                const std::optional<float> high = optionalSingle(row, "high");
                d.rec.low = low.value_or(0.0f);
                d.rec.defaultvalue = single(row, "default");
                d.rec.high = high.value_or(0.0f);
                checkRange(row, n, low, d.rec.defaultvalue, high);
                d.rec.text1 = cp1252(row, "text1", paramrec::textWidth);
                d.rec.text2 = isData ? numberColumns(row) : cp1252(row, "text2", paramrec::textWidth);
            }
            records.emplace(n, std::move(d));
        }
    }

    // Every position must name a parameter record defined above, and every
    // result field a record that holds a caption.
    for (const auto& [n, d] : records) {
        if (!d.isList) continue;
        for (std::size_t i = 0; i < d.results.size(); ++i) {
            const int p = d.results[i];
            if (p == 0) continue;
            auto it = records.find(p);
            if (it == records.end() || it->second.isList)
                d.row->fail("result field " + std::to_string(i + 1) + " of record " + std::to_string(n) +
                            " names record " + std::to_string(p) + ", which no collect_*.tsv defines as a caption");
        }
        for (std::size_t i = 0; i < d.positions.size(); ++i) {
            const int p = d.positions[i];
            if (p == 0) continue;
            auto it = records.find(p);
            if (it == records.end())
                d.row->fail("position " + std::to_string(i + 1) + " of record " + std::to_string(n) + " names record " +
                            std::to_string(p) + ", which no collect_*.tsv defines");
            if (it->second.isList)
                d.row->fail("position " + std::to_string(i + 1) + " of record " + std::to_string(n) + " names record " +
                            std::to_string(p) + ", which is a list record, not a parameter record");
        }
    }

    Bytes bytes(static_cast<std::size_t>(paramrecord::lastRecord) * paramrec::recordLength);
    const paramrec blank;
    for (long n = 1; n <= paramrecord::lastRecord; ++n) {
        auto it = records.find(n);
        const paramrec& r = it == records.end() ? blank : it->second.rec;
        pack(r, std::span<std::uint8_t>(bytes).subspan(static_cast<std::size_t>(n - 1) * paramrec::recordLength,
                                                      paramrec::recordLength));
    }
    ctx.writeData(ParamDatabase::kFileName, bytes);
}

} // namespace tarven::datagen
