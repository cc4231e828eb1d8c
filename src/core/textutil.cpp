/*
 * Cuts text into lines, fields, list items and words, trims and quotes them, and turns numbers
 * into cell text and help contexts. The functions that walk a text, nextline and readlistitem,
 * keep no state: the caller holds the position and hands it back for the next piece.
 * shownfieldtext trims through trimends, which itself starts with trimright. Those two return a
 * view into the caller's characters, so that text must outlive the result.
 */
#include "core/textutil.h"

#include "core/numtext.h"
#include "platform/platform.h"

#include <cstdio>

namespace tarven {

void splittabs(std::string_view text, std::span<std::string> fields) {
    // Emptying comes first so that a short line leaves no fields of an earlier line behind; `text`
    // must therefore not be a view into one of the fields. "a\t\tb" gives "a" in element 1,
    // nothing in element 2 and "b" in element 3.
    for (auto& f : fields) f.clear();
    // The line is read as if one tab followed it: the last part ends at the
    // end of the line, and a tab that ends the line starts no further part.
    std::size_t s = 0; // start of part k
    for (std::size_t k = 1; k < 38 && s < text.size(); ++k) {
        std::size_t p = text.find('\t', s);
        if (p == std::string_view::npos) p = text.size();
        if (k < fields.size()) fields[k].assign(text.substr(s, p - s));
        s = p + 1;
    }
}

std::string blankzero(double value) {
    if (value == 0) return {};
    return numtextDigits(value, 7);
}

std::string trimtext(std::string& text) {
    std::size_t end = text.size();
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
    text.resize(end);
    // Only blanks go at the front, so a leading tab stays. "  AB \r\n" leaves "  AB" in `text` and
    // returns "AB".
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// At the end of the text this returns an empty item and leaves `pos` there, so a loop must test
// `pos`, not the item, which may be empty in mid-list too. From "a""b" x,c it returns a"b and
// leaves `pos` on the c. A quote that is never closed takes the rest of the text.
std::string readlistitem(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    std::string item;
    if (pos < text.size() && text[pos] == '"') {
        ++pos;
        while (pos < text.size()) {
            if (text[pos] != '"') {
                item += text[pos++];
            } else if (pos + 1 < text.size() && text[pos + 1] == '"') {
                item += '"';
                pos += 2;
            } else {
                ++pos; // the closing quote
                break;
            }
        }
        while (pos < text.size() && text[pos] != ',' && text[pos] != '\r' && text[pos] != '\n') ++pos;
    } else {
        std::size_t end = text.find_first_of(",\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        item.assign(text.substr(pos, end - pos));
        pos = end;
    }
    if (pos < text.size()) {
        if (text[pos] == ',') {
            ++pos;
        } else if (text[pos] == '\r') {
            ++pos;
            if (pos < text.size() && text[pos] == '\n') ++pos;
        } else if (text[pos] == '\n') {
            ++pos;
        }
    }
    return item;
}

std::string quotedlistitem(std::string_view item) {
    std::string out = "\"";
    for (char c : item) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::optional<std::int32_t> helpcontextof(double v) {
    const double r = roundhalfeven(v);
    // The negated range test also refuses NaN, for which both comparisons are false, and it keeps
    // the cast below within range. 2.5 gives 2; 2147483647.5 rounds to 2147483648 and gives
    // nothing.
    if (!(r >= 0.0 && r <= largestHelpContext)) return std::nullopt;
    return static_cast<std::int32_t>(r);
}

void showhelp(platform::HelpViewer& help, std::string_view datafolder, std::int32_t helpcontext) {
    std::string file(datafolder);
    file += helpFileName;
    if (helpcontext != 0) {
        help.showTopic(file, helpcontext);
    } else {
        help.showFinder(file);
    }
}

std::string_view trimright(std::string_view text, std::string_view chars) {
    const std::size_t end = text.find_last_not_of(chars);
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

bool nextline(std::string_view text, std::size_t& at, std::string& line) {
    if (at >= text.size()) return false;
    const std::size_t end = text.find_first_of("\r\n", at);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end;
    line.assign(text.substr(at, stop - at));
    at = stop;
    // CR LF is stepped over as one line end: in "a\r\nb" the first call stops at 1 and moves `at`
    // to 3.
    if (at < text.size()) at += text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
    return true;
}

// NUL is itself a possible result, so callers must ask whether there is a value, not whether the
// character is nonzero.
std::optional<char> controlcharacter(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 32 || c == 127) return c;
    return std::nullopt;
}

std::string shownfieldtext(std::string_view text) {
    std::string out;
    for (const char c : trimends(text)) {
        if (static_cast<unsigned char>(c) < 32 || c == 127) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

std::string_view trimends(std::string_view text, std::string_view chars) {
    text = trimright(text, chars);
    const std::size_t start = text.find_first_not_of(chars);
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

std::vector<std::string> wrappedlines(std::string_view text, std::size_t width, std::size_t indent) {
    std::vector<std::string> lines;
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return {std::string(text)};
    std::string line(i, ' ');
    bool words = false; // whether the line holds a word yet
    while (i < text.size()) {
        std::size_t j = text.find(' ', i);
        if (j == std::string_view::npos) j = text.size();
        const std::string_view word = text.substr(i, j - i);
        // The 1 is the blank that would part the words. With width 5, "aa bb cc" gives "aa bb" (2
        // + 1 + 2 = 5 still fits) and then "cc".
        if (words && line.size() + 1 + word.size() > width) {
            lines.push_back(std::move(line));
            line.assign(indent, ' ');
            words = false;
        }
        if (words) line += ' ';
        line += word;
        words = true;
        i = text.find_first_not_of(' ', j);
        if (i == std::string_view::npos) break;
    }
    lines.push_back(std::move(line));
    return lines;
}

} // namespace tarven
