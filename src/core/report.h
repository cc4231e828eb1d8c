// The report buffer: every text report of the program is assembled here as
// lines, then shown, printed and written to files by the report window.
//
// Line 0 is the page table: one character per entry, the character's code
// minus 48 being a count. Character 1 is H, the number of heading lines
// (lines 1 to H, repeated at the top of every page); character k+1 is the
// number of body lines of page k (at most 30 - H). The number of pages is the
// page table's length minus 1.
//
// A report sets `reportcount` to 0, writes its H heading lines, sets the page
// table to the character 48 + H (or leaves it empty for none), writes its body
// through printline/printcols, closes pages with "#" (or newpage) and forces
// printed sheets with "@NEW PAGE". Lines after the last close belong to no
// page.
//
// The buffer starts with 5,501 elements and grows as a report needs: no line
// is ever dropped, and no write goes outside the buffer.
#pragma once

#include "core/numtext.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarven {

struct Report {
    // Elements the buffer has from the start (0 to 5,500); heading lines
    // may be stored directly into elements 1 to H.
    static constexpr long initialLines = 5500;
    // A line index beyond this is taken for a damaged count: such a line is
    // counted but not stored, so that a wrong count cannot exhaust memory.
    static constexpr long maxLines = 20'000'000;
    // Body lines on a page together with the heading lines.
    static constexpr long pageLines = 30;

    std::vector<std::string> reportlines = std::vector<std::string>(initialLines + 1);
    // Index of the last line written (0 = none).
    long reportcount = 0;
    // 1 while a report wants the calculation's step-by-step lines.
    std::int16_t printdetails = 0;

    std::string& pagetable();
    const std::string& pagetable() const;

    // Line i, or the empty text for a line the buffer does not hold.
    const std::string& line(long i) const;
    // Stores line i (0 is the page table), growing the buffer as needed.
    void setline(long i, std::string text);

    // Appends one line. "#" closes the page (nothing stored); "@NEW PAGE" is
    // stored as it stands and closes the page it ends. Any other text: the
    // first column directive "Tab(n)" (n of one or two characters) is replaced
    // by the blanks that start the text after it in column n, the caller's
    // variable receives the expanded text, and the line is stored with its
    // trailing blanks removed.
    void printline(std::string& text);
    void printline(std::string_view text);

    // Appends a text of any length as lines of at most `width` characters,
    // broken at blanks (a word longer than a line stands alone on its line),
    // each line after the first indented by `indent` blanks, so that a long
    // message reads whole in the report window and on the page.
    void printwrapped(std::string_view text, std::size_t width = kWrapWidth, std::size_t indent = 2);
    static constexpr std::size_t kWrapWidth = 90;

    // Appends one line with up to six texts placed at columns: the pair with
    // the greatest position is the last written (pairs after it are not),
    // each text preceded by one tab, the i-th written from column p_i + i - 1
    // over a line of 6 + p_m + length(t_m) blanks, so that it starts in
    // column p_i once the tabs are removed. Stored with its trailing blanks.
    void printcols(long p1, std::string_view t1, long p2 = 0, std::string_view t2 = {},
                   long p3 = 0, std::string_view t3 = {}, long p4 = 0, std::string_view t4 = {},
                   long p5 = 0, std::string_view t5 = {}, long p6 = 0, std::string_view t6 = {});

    // Closes the current page: the lines written since the last close, up to
    // line n, are cut into pages of 30 - H body lines and a last short page.
    void newpage(long n);

    // The first and last body line of page p (first > last: an empty range).
    // Page 0 gives the heading lines.
    void pagelines(long p, long& first, long& last) const;

    // Empties every element, the page table included (the report window's
    // Exit); `reportcount` keeps its value.
    void clear();

private:
    void storeLine(long i, std::string&& text);
    void expandColumn(std::string& text) const;
};

} // namespace tarven
