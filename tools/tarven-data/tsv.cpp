/*
 * Turns a tab-separated source file into checked rows and hands out their fields by column name,
 * as text or as numbers. TsvTable::read takes the first line that is neither empty nor a comment
 * as the header and splits each later one into a row of the same width. The rows share that
 * header, which gives them the column positions and the path for their messages. Number access
 * builds on text() and number(), so a bad field ends in a DataError that names its line.
 */
#include "tsv.h"

#include "core/fixedrec.h"
#include "core/numtext.h"

#include <algorithm>
#include <cmath>

namespace tarven::datagen {

std::string TsvRow::where() const { return header_->path + ":" + std::to_string(line_); }

void TsvRow::fail(const std::string& message) const { throw DataError(where() + ": " + message); }

// The position in the header is the position in the row; read() admits only rows of the header's
// width, so the index is in range. If a column name occurs twice, the first one is used.
const std::string& TsvRow::text(std::string_view column) const {
    const auto& cols = header_->columns;
    for (std::size_t i = 0; i < cols.size(); ++i)
        if (cols[i] == column) return fields_[i];
    throw DataError(header_->path + ": no column \"" + std::string(column) + "\" in the header");
}

double TsvRow::number(std::string_view column) const {
    const std::string& t = text(column);
    if (t.empty()) fail("column " + std::string(column) + " is empty where a number is required");
    const std::optional<double> v = wholenumber(t);
    if (!v) fail("column " + std::string(column) + ": \"" + t + "\" is not a number");
    return *v;
}

// Only an empty field gives nullopt; a field with unreadable text still fails in number().
std::optional<double> TsvRow::optionalNumber(std::string_view column) const {
    if (empty(column)) return std::nullopt;
    return number(column);
}

long TsvRow::integer(std::string_view column, long lo, long hi) const {
    double v = number(column);
    // Checked while still a double, so the conversion below cannot overflow. NaN fails the first
    // comparison, since it differs from itself.
    if (v != std::nearbyint(v) || v < static_cast<double>(lo) || v > static_cast<double>(hi))
        fail("column " + std::string(column) + ": \"" + text(column) + "\" is not a whole number from " +
             std::to_string(lo) + " to " + std::to_string(hi));
    return static_cast<long>(v);
}

std::optional<long> TsvRow::optionalInteger(std::string_view column, long lo, long hi) const {
    if (empty(column)) return std::nullopt;
    return integer(column, lo, hi);
}

namespace {
// Empty fields are kept: "a", two tabs and "b" give three fields, and a tab at the end gives an
// empty last one. The width check in read() relies on this.
std::vector<std::string> splitTabs(std::string_view line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            out.emplace_back(line.substr(start));
            return out;
        }
        out.emplace_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}
} // namespace

TsvTable TsvTable::read(const std::string& path, const std::vector<std::string>& required) {
    Bytes raw;
    std::string why;
    if (!readWholeFile(path, raw, &why)) throw DataError(path + ": cannot be read (" + why + ")");
    std::string_view text(reinterpret_cast<const char*>(raw.data()), raw.size());

    TsvTable table;
    // Shared ownership lets a copied row outlive its table and still find its columns and path.
    auto header = std::make_shared<TsvHeader>();
    header->path = path;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        // A last line without a line feed ends at the end of the text; pos then passes the size
        // and the loop stops.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // Removed before the test for an empty line, so that a blank CRLF line is skipped too.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        auto fields = splitTabs(line);
        if (!table.header_) {
            for (const auto& f : fields)
                if (f.empty()) throw DataError(path + ":" + std::to_string(lineNo) + ": empty column name in the header");
            header->columns = std::move(fields);
            header->line = lineNo;
            // Set before require(), which reads the columns and the header's line through it.
            table.header_ = header;
            table.require(required);
            continue;
        }
        if (fields.size() != header->columns.size())
            throw DataError(path + ":" + std::to_string(lineNo) + ": " + std::to_string(fields.size()) +
                            " fields where the header has " + std::to_string(header->columns.size()));
        table.rows_.emplace_back(header, lineNo, std::move(fields));
    }
    if (!table.header_) throw DataError(path + ": no header line");
    return table;
}

bool TsvTable::hasColumn(std::string_view column) const {
    const auto& cols = header_->columns;
    return std::find(cols.begin(), cols.end(), column) != cols.end();
}

void TsvTable::require(const std::vector<std::string>& columns) const {
    for (const auto& col : columns)
        if (!hasColumn(col))
            throw DataError(header_->path + ":" + std::to_string(header_->line) + ": the header lacks the column \"" +
                            col + "\"");
}

} // namespace tarven::datagen
