/*
 * Reads numeric records from text held in memory, moving one position forward and counting lines
 * as it goes. Callers skip headers and then read records in the order of the text, since nothing
 * moves back. Each token is cut at a blank, comma or line end and must parse as a whole, or a
 * TrnkStop ends the run. The line kept for the last record lets callers report a bad value through
 * the same fault message.
 */
#include "sewermodel/freeformat.h"

#include "sewermodel/network.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace trnk {

namespace {

bool isblank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool isdigit(char c) { return c >= '0' && c <= '9'; }

// Digits with an optional sign, as a 32-bit integer.
bool parseinteger(std::string_view t, std::int32_t& out) {
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    if (i == t.size()) return false;
    std::int64_t v = 0;
    for (; i < t.size(); ++i) {
        if (!isdigit(t[i])) return false;
        v = v * 10 + (t[i] - '0');
        // Stops before v can overflow, yet lets 2147483648 through because -2147483648 is valid;
        // the check after the sign is applied rejects the positive one.
        if (v > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return false;
    }
    if (negative) v = -v;
    if (v > std::numeric_limits<std::int32_t>::max() || v < std::numeric_limits<std::int32_t>::min()) return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

// [sign] (digits [. [digits]] | . digits) [(E|e|D|d) [sign] digits], finite.
bool parsereal(std::string_view t, double& out) {
    // The token is rebuilt in the form std::from_chars accepts, which has no leading plus and no D
    // exponent: "+1.5D3" becomes "1.5e3" and gives 1500.
    std::string s;
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-') s += '-';
        ++i;
    }
    std::size_t mantissadigits = 0;
    for (; i < t.size() && isdigit(t[i]); ++i, ++mantissadigits) s += t[i];
    if (i < t.size() && t[i] == '.') {
        s += '.';
        for (++i; i < t.size() && isdigit(t[i]); ++i, ++mantissadigits) s += t[i];
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." or a
    // lone sign fails.
    if (mantissadigits == 0) return false;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
        s += 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) s += t[i++];
        std::size_t expdigits = 0;
        for (; i < t.size() && isdigit(t[i]); ++i, ++expdigits) s += t[i];
        if (expdigits == 0) return false;
    }
    if (i != t.size()) return false;
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

} // namespace

std::string shownvalue(std::string_view token) {
    std::string s;
    // Without the unsigned cast, bytes above 127 would be negative where char is signed and would
    // also turn into '?'.
    for (char c : token.substr(0, 40)) s += (static_cast<unsigned char>(c) < 32 || c == 127) ? '?' : c;
    if (token.size() > 40) s += "...";
    return s;
}

void FreeFormatReader::nextline() {
    while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
    // At the end of the text there is no line end to pass, so the line count stays on the last
    // line.
    if (pos_ < text_.size()) {
        ++pos_;
        ++line_;
    }
}

void FreeFormatReader::endoffile(std::string_view name) const {
    throw TrnkStop(StopKind::InputError,
                   "Input error: trnk.in ends before its " + std::string(name) + " is complete");
}

void FreeFormatReader::fault(std::string_view name, const std::string& what) const {
    throw TrnkStop(StopKind::InputError, "Input error in trnk.in at line " + std::to_string(recordline_) + " (" +
                                             std::string(name) + "): " + what);
}

void FreeFormatReader::headers(int count, std::string_view before) {
    for (int i = 0; i < count; ++i) {
        if (atend()) endoffile("header lines before the " + std::string(before));
        nextline();
    }
}

void FreeFormatReader::record(std::string_view name, std::span<const Item> items) {
    // Zeroing comes first because an empty value later only advances the index and never writes to
    // its item.
    for (const Item& item : items) {
        if (item.integer) *item.integer = 0;
        if (item.real) *item.real = 0;
    }
    std::size_t next = 0;
    bool started = false;   // a value or comma of this record has been seen
    bool aftercomma = false; // the last separator was a comma
    recordline_ = line_;
    while (next < items.size()) {
        // The end of the text counts as a line end, so a record closed by a comma is complete even
        // without a final LF.
        const bool lineend = atend() || text_[pos_] == '\n';
        if (lineend && aftercomma) {
            // A comma that ends its line leaves one more item 0: a record
            // whose last value was left empty ends there.
            aftercomma = false;
            // With two items, "5," ends here as 5 and 0; with three, the next line supplies the
            // third.
            if (++next == items.size()) break;
        }
        if (atend()) endoffile(name);
        char c = text_[pos_];
        if (c == '\n') {
            nextline();
            continue;
        }
        if (isblank(c)) {
            ++pos_;
            continue;
        }
        // Moves the reported line past blank lines to the one where the record's first value or
        // comma stands.
        if (!started) recordline_ = line_;
        if (c == ',') {
            // A comma right after a value only closes it. In "5,,7" the second comma skips an
            // item, giving 5, 0, 7.
            if (!started || aftercomma) ++next; // no value: the item stays 0
            started = true;
            aftercomma = true;
            ++pos_;
            continue;
        }
        std::size_t end = pos_;
        while (end < text_.size() && text_[end] != '\n' && text_[end] != ',' && !isblank(text_[end])) ++end;
        std::string_view token = text_.substr(pos_, end - pos_);
        const Item& item = items[next];
        bool ok = item.integer ? parseinteger(token, *item.integer) : parsereal(token, *item.real);
        if (!ok) {
            // A continued record may fail on a later line than it began, and fault reports
            // recordline_.
            recordline_ = line_;
            fault(name, "\"" + shownvalue(token) + "\" is not " +
                            (item.integer ? "a whole number within the 32-bit range" : "a number within range"));
        }
        pos_ = end;
        ++next;
        started = true;
        aftercomma = false;
    }
    // The rest of the record's last line is ignored.
    nextline();
}

} // namespace trnk
