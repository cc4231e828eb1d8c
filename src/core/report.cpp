#include "core/report.h"
#include "core/columnline.h"
#include "core/textutil.h"

#include <algorithm>
#include <cmath>

namespace tarven {

namespace {

const std::string& emptyText() {
    static const std::string empty;
    return empty;
}

int countOf(char c) { return static_cast<int>(static_cast<unsigned char>(c)) - 48; }

} // namespace

std::string& Report::pagetable() {
    if (reportlines.empty()) reportlines.resize(initialLines + 1);
    return reportlines[0];
}

const std::string& Report::pagetable() const { return reportlines.empty() ? emptyText() : reportlines[0]; }

const std::string& Report::line(long i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= reportlines.size()) return emptyText();
    return reportlines[static_cast<std::size_t>(i)];
}

void Report::setline(long i, std::string text) {
    if (i < 0 || i > maxLines) return;
    const auto idx = static_cast<std::size_t>(i);
    if (idx >= reportlines.size()) reportlines.resize(std::max(idx + 1, static_cast<std::size_t>(initialLines + 1)));
    reportlines[idx] = std::move(text);
}

void Report::storeLine(long i, std::string&& text) {
    // Line 0 is the page table; a count that was set below zero stores nothing.
    if (i < 1) return;
    setline(i, std::move(text));
}

void Report::expandColumn(std::string& text) const {
    const std::size_t p = text.find("Tab(");
    if (p == std::string::npos) return;
    const std::size_t close = text.find(')', p + 3);
    if (close == std::string::npos) return;
    const std::size_t d = close - p - 4;
    if (d != 1 && d != 2) return;
    const long n = std::lround(leadingnumber(std::string_view(text).substr(p + 4, d)));
    // A column at or before the end of the head adds no blanks.
    const long blanks = std::max(0L, n - 1 - static_cast<long>(p));
    std::string out;
    out.reserve(text.size() + static_cast<std::size_t>(blanks));
    out.append(text, 0, p);
    out.append(static_cast<std::size_t>(blanks), ' ');
    out.append(text, close + 1, std::string::npos);
    text.swap(out);
}

void Report::printline(std::string& text) {
    if (text == "@NEW PAGE") {
        ++reportcount;
        storeLine(reportcount, std::string(text));
        newpage(reportcount);
        return;
    }
    if (text == "#") {
        newpage(reportcount);
        return;
    }
    ++reportcount;
    expandColumn(text);
    std::string stored = text;
    stored.resize(trimright(stored).size());
    storeLine(reportcount, std::move(stored));
}

void Report::printline(std::string_view text) {
    std::string t(text);
    printline(t);
}

void Report::printwrapped(std::string_view text, std::size_t width, std::size_t indent) {
    for (const std::string& line : wrappedlines(text, width, indent)) printline(line);
}

void Report::printcols(long p1, std::string_view t1, long p2, std::string_view t2, long p3, std::string_view t3,
                       long p4, std::string_view t4, long p5, std::string_view t5, long p6, std::string_view t6) {
    const long pos[6] = {p1, p2, p3, p4, p5, p6};
    const std::string_view txt[6] = {t1, t2, t3, t4, t5, t6};
    ++reportcount;
    int m = 0;
    for (int i = 1; i < 6; ++i) {
        if (pos[i] > pos[m]) m = i;
    }
    const long len = std::max(0L, 6 + pos[m] + static_cast<long>(txt[m].size()));
    std::string line(static_cast<std::size_t>(len), ' ');
    for (int i = 0; i <= m; ++i) {
        std::string fitted;
        std::string_view t = trimright(txt[i]);
        // A text that ends in a figure and would reach past the column of
        // the text written after it gives up digits of that figure's
        // mantissa (fittedfigure): no figure is cut by the next column's
        // tab, nor runs into its text. It may fill its room where that text
        // begins with a blank, and leaves its last place blank elsewhere.
        if (i < m && pos[i + 1] > pos[i]) {
            const std::string_view after = txt[i + 1];
            const long room = pos[i + 1] - pos[i] - (after.empty() || after.front() == ' ' ? 0 : 1);
            if (room > 0 && static_cast<long>(t.size()) > room) {
                fitted = fittedfigure(t, static_cast<std::size_t>(room));
                t = fitted;
            }
        }
        // The tab lands in column p_i + i (i from 0 here), 0-based p_i + i - 1.
        const long start = pos[i] + i - 1;
        for (long k = 0; k <= static_cast<long>(t.size()); ++k) {
            const long at = start + k;
            if (at < 0) continue;
            if (at >= len) break;
            line[static_cast<std::size_t>(at)] = k == 0 ? '\t' : t[static_cast<std::size_t>(k - 1)];
        }
    }
    storeLine(reportcount, std::move(line));
}

void Report::newpage(long n) {
    std::string& pt = pagetable();
    if (pt.empty()) pt.push_back('0');
    const long h = countOf(pt[0]);
    long s = 0;
    for (char c : pt) s += countOf(c);
    // Body lines a page holds. A page table whose heading count leaves no room
    // (30 or more) still gets pages of one body line.
    const long perPage = std::clamp(pageLines - h, 1L, pageLines);
    if (n - s > perPage) {
        const long whole = (n - s) / perPage;
        pt.append(static_cast<std::size_t>(whole), static_cast<char>(48 + perPage));
        s += whole * perPage;
    }
    if (n > s) pt += static_cast<char>(48 + (n - s));
}

void Report::pagelines(long p, long& first, long& last) const {
    const std::string& pt = pagetable();
    const long len = static_cast<long>(pt.size());
    long sum = 0;
    for (long k = 0; k < std::min(p, len); ++k) sum += countOf(pt[static_cast<std::size_t>(k)]);
    first = sum;
    if (p >= 0 && len >= p + 1) {
        last = first + countOf(pt[static_cast<std::size_t>(p)]);
    } else {
        last = first;
    }
    first = first + 1;
}

void Report::clear() {
    reportlines.assign(initialLines + 1, std::string());
}

} // namespace tarven
