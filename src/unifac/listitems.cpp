/*
 * Cuts a text into items at commas and line ends and hands them out one per call as text, number
 * or bounded whole number. The three public reads go through next, which moves the shared
 * position, line and item count forward. Conversion follows afterwards, so an item that is no
 * valid number has already been consumed and counted, and the next call goes on behind it.
 */
#include "listitems.h"

#include "core/numtext.h"
#include "core/textutil.h"

#include <cmath>

namespace tarven::unifac {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A whole item as a number: blanks around it allowed, an empty item is 0.
bool parseNumber(std::string_view item, double& out) {
    if (trimends(item, " \t").empty()) {
        out = 0;
        return true;
    }
    auto v = wholenumber(item);
    if (v) out = *v;
    return v.has_value();
}
} // namespace

bool ListItemReader::next(std::string& out, std::string& error) {
    out.clear();
    // Leading blanks and empty lines come before an item.
    while (pos_ < text_.size()) {
        char c = text_[pos_];
        // A carriage return counts as a blank here, so a CR LF pair raises the line number once,
        // at the line feed.
        if (isBlank(c) || c == '\r') {
            ++pos_;
        } else if (c == '\n') {
            ++pos_;
            ++lineNo_;
        } else {
            break;
        }
    }
    if (pos_ >= text_.size()) {
        error = "the file ends after " + std::to_string(count_) + " items";
        return false;
    }
    itemLine_ = lineNo_;

    if (text_[pos_] == '"') {
        // The search stops at a line end too, so a quoted item cannot run on into the next line.
        // On failure pos_ still stands on the opening quote.
        std::size_t close = text_.find_first_of("\"\n", pos_ + 1);
        if (close == std::string_view::npos || text_[close] != '"') {
            error = "line " + std::to_string(itemLine_) + ": quoted text without its closing quote";
            return false;
        }
        out.assign(text_.substr(pos_ + 1, close - pos_ - 1));
        pos_ = close + 1;
        while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
        if (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\r' && text_[pos_] != '\n') {
            error = "line " + std::to_string(itemLine_) + ": unexpected text after the quoted item \"" + out + "\"";
            return false;
        }
    } else {
        // Starting on a comma gives an empty item: 1,,2 yields 1, an empty text and 2.
        std::size_t end = text_.find_first_of(",\r\n", pos_);
        if (end == std::string_view::npos) end = text_.size();
        out.assign(trimright(text_.substr(pos_, end - pos_), " \t"));
        pos_ = end;
    }

    // The separator: a comma; a line end is skipped before the next item, so
    // a comma at the end of a line does not make an empty item.
    if (pos_ < text_.size() && text_[pos_] == ',') ++pos_;
    ++count_;
    return true;
}

bool ListItemReader::text(std::string& out, std::string& error) {
    return next(out, error);
}

bool ListItemReader::number(double& out, std::string& error) {
    std::string item;
    if (!next(item, error)) return false;
    if (!parseNumber(item, out)) {
        error = "line " + std::to_string(itemLine_) + ": \"" + item + "\" where a number is expected";
        return false;
    }
    return true;
}

bool ListItemReader::integer(long& out, long lo, long hi, std::string& error) {
    std::string item;
    if (!next(item, error)) return false;
    double v = 0;
    // The bounds are compared as doubles, before the cast. With 0 to 10 allowed, 2.5 fails against
    // its rounded value and 12 against hi; a NaN fails the first comparison, being unequal to
    // itself.
    if (!parseNumber(item, v) || v != std::nearbyint(v) || v < static_cast<double>(lo) ||
        v > static_cast<double>(hi)) {
        error = "line " + std::to_string(itemLine_) + ": \"" + item + "\" where a whole number from " +
                std::to_string(lo) + " to " + std::to_string(hi) + " is expected";
        return false;
    }
    out = static_cast<long>(v);
    return true;
}

} // namespace tarven::unifac
