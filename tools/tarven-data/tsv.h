// The source tables of data/src: UTF-8 or plain ASCII text, one header line,
// tab-separated fields, lines starting with '#' are comments (anywhere), empty
// lines are skipped. Every row must have exactly as many fields as the header.
// Every problem throws DataError naming the file and the line.
#pragma once

#include "generator.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarven::datagen {

struct TsvHeader {
    std::string path;
    int line = 0; // the header's line in the file
    std::vector<std::string> columns;
};

class TsvRow {
public:
    TsvRow(std::shared_ptr<const TsvHeader> header, int line, std::vector<std::string> fields)
        : header_(std::move(header)), line_(line), fields_(std::move(fields)) {}

    int line() const { return line_; }
    const std::string& text(std::string_view column) const;
    bool empty(std::string_view column) const { return text(column).empty(); }
    // A decimal or exponent number filling the whole field.
    double number(std::string_view column) const;
    std::optional<double> optionalNumber(std::string_view column) const;
    // A whole number within [lo, hi].
    long integer(std::string_view column, long lo, long hi) const;
    std::optional<long> optionalInteger(std::string_view column, long lo, long hi) const;

    // "path:line" of the row.
    std::string where() const;
    // Throws DataError "path:line: message".
    [[noreturn]] void fail(const std::string& message) const;

private:
    std::shared_ptr<const TsvHeader> header_;
    int line_;
    std::vector<std::string> fields_;
};

class TsvTable {
public:
    // Reads the file; `required` columns must all be in the header.
    static TsvTable read(const std::string& path, const std::vector<std::string>& required = {});

    const std::string& path() const { return header_->path; }
    const std::vector<std::string>& columns() const { return header_->columns; }
    bool hasColumn(std::string_view column) const;
    // Throws DataError "path:line: the header lacks the column ..." for the
    // first of `columns` that the header does not have.
    void require(const std::vector<std::string>& columns) const;
    const std::vector<TsvRow>& rows() const { return rows_; }

private:
    std::shared_ptr<const TsvHeader> header_;
    std::vector<TsvRow> rows_;
};

} // namespace tarven::datagen
