/*
 * Converts help notes between file content and the page slots. A .note is a run of page texts,
 * each closed by a mark, followed by the codes in page order; joinlines and then splittext read
 * it, and writenote produces it. A .hlp is a list of comma-separated fields, which listfields cuts
 * up and readhlp deals out four to a page. Both readers leave the page count as text in slot 0,
 * where pagecount finds it.
 */
#include "guidance/notefile.h"

#include "core/numtext.h"
#include "core/textutil.h"

#include <algorithm>
#include <vector>

namespace tarven::guidance {

namespace {
constexpr int kLast = HelpNoteState::lastPage;

NotePage& slot(HelpNoteState& notes, int i) { return notes.notepages[static_cast<std::size_t>(i)]; }
const NotePage& slot(const HelpNoteState& notes, int i) { return notes.notepages[static_cast<std::size_t>(i)]; }
} // namespace

// Line breaks are dropped without a blank in their place, so a mark or code broken over two lines
// is whole again.
std::string joinlines(std::string_view content) {
    std::string out;
    out.reserve(content.size());
    for (char c : content)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

void splittext(HelpNoteState& notes) {
    const std::string& text = notes.notetext;
    std::size_t from = 0;
    std::size_t codesFrom = 0;
    for (int k = 1;; ++k) {
        const std::size_t mark = text.find(pageMark, from);
        if (mark == std::string::npos) break;
        // Marks beyond the last slot store nothing but still move the start of the codes, which
        // follow the last mark of all.
        if (k <= kLast) {
            NotePage& page = slot(notes, k);
            page.text = text.substr(from, mark - from);
            // The count becomes the last page longer than countedPageLength, so short filler pages
            // at the end do not raise it.
            if (page.text.size() > countedPageLength) slot(notes, 0).text = std::to_string(k);
        }
        from = mark + pageMark.size();
        codesFrom = from;
    }
    std::size_t at = codesFrom;
    for (int k = 1; k <= kLast; ++k) {
        const std::size_t open = text.find("{{", at);
        if (open == std::string::npos) break;
        const std::size_t close = text.find("}}", open + 2);
        if (close == std::string::npos) break;
        slot(notes, k).code = text.substr(open, close + 2 - open);
        at = close + 2;
    }
}

int pagecount(const HelpNoteState& notes) {
    return storedcode(leadingnumber(slot(notes, 0).text));
}

std::string writenote(const HelpNoteState& notes) {
    std::string pages;
    std::string codes;
    // A blank code is written as noCode, since codes are matched to pages by order alone and a gap
    // would shift the later ones.
    auto codeOf = [&](int i) {
        const std::string& c = slot(notes, i).code;
        return trimends(c).empty() ? std::string(noCode) : c;
    };
    int leftOut = 0;
    for (int i = 1; i <= kLast; ++i) {
        const NotePage& page = slot(notes, i);
        if (page.code == endCode) {
            // From the end page on, blank pages fill the remaining slots: an end code on page 5
            // gives 16 of them, with the codes of pages 5 to 20.
            for (int f = 0; f < kLast + 1 - i; ++f) {
                pages += "  ";
                pages += pageSeparator;
            }
            for (int j = i; j <= kLast; ++j) codes += codeOf(j);
            break;
        }
        if (trimends(page.text).empty()) {
            // The code of an empty page is dropped with it, and a noCode added at the end for each
            // keeps the number of codes at one per slot.
            ++leftOut;
            continue;
        }
        pages += page.text;
        pages += pageSeparator;
        codes += codeOf(i);
    }
    for (int i = 0; i < leftOut; ++i) codes += noCode;
    return pages + codes + "\r\n";
}

// Quoted fields may hold commas and line breaks, so "a, b", c gives two fields. A quote cannot be
// escaped inside them, and one left open takes the rest of the content.
std::vector<std::string> listfields(std::string_view content) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    const std::size_t n = content.size();
    auto lineEnd = [](char c) { return c == '\r' || c == '\n'; };
    while (i < n) {
        // Blanks and empty lines before a field.
        while (i < n && (content[i] == ' ' || content[i] == '\t' || lineEnd(content[i]))) ++i;
        if (i >= n) break;
        std::string field;
        if (content[i] == '"') {
            const std::size_t close = content.find('"', i + 1);
            const std::size_t end = close == std::string_view::npos ? n : close;
            field = std::string(content.substr(i + 1, end - i - 1));
            i = close == std::string_view::npos ? n : close + 1;
            // Up to the delimiter after the closing quote.
            while (i < n && content[i] != ',' && !lineEnd(content[i])) ++i;
        } else {
            const std::size_t start = i;
            while (i < n && content[i] != ',' && !lineEnd(content[i])) ++i;
            field = std::string(trimends(content.substr(start, i - start), " \t"));
        }
        if (i < n && content[i] == ',') ++i;
        fields.push_back(std::move(field));
    }
    return fields;
}

void readhlp(HelpNoteState& notes, std::string_view content) {
    const std::vector<std::string> fields = listfields(content);
    for (std::size_t r = 0; r * 4 < fields.size() && r < kLast; ++r) {
        NotePage& page = slot(notes, static_cast<int>(r) + 1);
        std::string* targets[] = {&page.text, &page.text2, &page.text3, &page.code};
        // Field f of record r is at r * 4 + f, so the code of the third page is field 11. A short
        // last record leaves the remaining texts of its page unchanged.
        for (std::size_t f = 0; f < 4 && r * 4 + f < fields.size(); ++f) *targets[f] = fields[r * 4 + f];
        slot(notes, 0).text = std::to_string(r + 1);
    }
}

} // namespace tarven::guidance
