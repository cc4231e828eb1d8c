/*
 * Turns the lines of a Report into marked screen pages, page searches, printed sheets and export
 * files, and only reads the report. Page views, searches, sheets and files take their body lines
 * from Report::pagelines, so a line reaches them only once its page has been closed in the page
 * table. For printing, layoutSheets first builds all sheets in memory, then fitWidth and fitLines
 * adjust the printer's font to them, and only then are lines sent. The heading count passed by
 * reference carries over from one print to the next.
 */
#include "core/reportoutput.h"

#include "core/fixedrec.h"
#include "core/numtext.h"
#include "platform/filechoice.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarven {

namespace {

// Must equal the text Report::printline stores for a forced page. pageView compares the whole line
// with it, layoutSheets only the beginning.
constexpr std::string_view newPageMarker = "@NEW PAGE";
constexpr std::string_view tabsMarker = "!TABS:";

// Folds a Windows-1252 character to lower case: A-Z, the accented capitals
// (but not the multiplication sign) and the four capitals of 0x8A to 0x9F.
unsigned char foldCase(unsigned char c) {
    // Regular capitals lie 32 below their small letters, as 0xC9 and 0xE9 do. The four in the
    // switch lie 16 or 96 below, so they need their own cases.
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
    }
}

// substr stops at the end of s, so a line shorter than the prefix compares unequal instead of
// throwing.
bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// A page the table does not have yields an empty range and therefore false. An empty `what` would
// match each line in the exact search, which is why both search functions return before calling
// this.
bool pageHolds(const Report& report, long page, std::string_view what, bool anyCase) {
    long first = 0, last = -1;
    report.pagelines(page, first, last);
    for (long i = first; i <= last; ++i) {
        const std::string& s = report.line(i);
        if (anyCase ? findNoCase(s, what) != std::string_view::npos : s.find(what) != std::string::npos) return true;
    }
    return false;
}

} // namespace

long headingCount(const Report& report) {
    const std::string& pt = report.pagetable();
    if (pt.empty()) return 0;
    // The unsigned cast keeps codes above 127 positive where char is signed. "3" (code 51) gives
    // 3.
    return std::max(0L, static_cast<long>(static_cast<unsigned char>(pt[0])) - 48);
}

long pageCount(const Report& report) { return static_cast<long>(report.pagetable().size()) - 1; }

std::string cleantabs(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    int removed = 0;
    for (char c : line) {
        // printcols writes one tab before each of its at most six texts, hence the limit; a
        // seventh tab is kept as part of the text.
        if (c == '\t' && removed < 6) {
            ++removed;
            continue;
        }
        out += c;
    }
    return out;
}

std::string cleantabs(const Report& report, long i) { return cleantabs(report.line(i)); }

std::string widestDrawnLine(const Report& report) {
    std::string widest;
    for (long i = 1; i <= report.reportcount; ++i) {
        std::string line = cleantabs(report, i);
        if (line.size() > widest.size()) widest = std::move(line);
    }
    return widest.empty() ? widest : "  " + widest;
}

std::size_t findNoCase(std::string_view text, std::string_view what, std::size_t from) {
    if (what.empty() || what.size() > text.size()) return std::string_view::npos;
    // Folding maps one byte to one byte, so the position found is valid in the original text and
    // pageView can cut there. A `from` beyond the last possible start gives npos.
    for (std::size_t i = from; i + what.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < what.size() &&
               foldCase(static_cast<unsigned char>(text[i + k])) == foldCase(static_cast<unsigned char>(what[k])))
            ++k;
        if (k == what.size()) return i;
    }
    return std::string_view::npos;
}

std::vector<DrawnLine> pageView(const Report& report, long page, std::string_view search) {
    std::vector<DrawnLine> out;
    const long h = headingCount(report);
    for (long k = 1; k <= h; ++k) out.push_back({DrawnRun{"  " + cleantabs(report, k), false}});

    long first = 0, last = -1;
    report.pagelines(page, first, last);
    // For page 0 pagelines returns the heading lines, which would then be drawn twice; a page past
    // the end already comes back empty.
    if (page < 1) last = first - 1; // no such page: the headings only
    for (long i = first; i <= last; ++i) {
        const std::string& stored = report.line(i);
        if (stored == newPageMarker) continue;
        std::string s = cleantabs(stored);
        std::size_t at = findNoCase(s, search);
        if (at == std::string::npos) {
            out.push_back({DrawnRun{"  " + s, false}});
            continue;
        }
        s += ' ';
        DrawnLine line;
        std::string before = "  ";
        std::size_t pos = 0;
        // Each round emits the text before a match, then the match in its original case, and
        // searches on behind it. "Flow flow" searched for "flow" gives the runs "  ", "Flow"
        // marked, " ", "flow" marked, " ".
        while (at != std::string::npos) {
            before += s.substr(pos, at - pos);
            if (!before.empty()) line.push_back({before, false});
            before.clear();
            line.push_back({s.substr(at, search.size()), true});
            pos = at + search.size();
            at = findNoCase(s, search, pos);
        }
        before += s.substr(pos);
        if (!before.empty()) line.push_back({before, false});
        out.push_back(std::move(line));
    }
    return out;
}

std::string pageCaption(long page, long pages) {
    return "page " + formatmask(page, "##") + " of " + formatmask(pages, "##") + " pages.";
}

long findBackward(const Report& report, long current, std::string_view what) {
    if (what.empty()) return current;
    for (long q = current - 1; q >= 1; --q)
        if (pageHolds(report, q, what, false)) return q;
    return 1;
}

long findForward(const Report& report, long current, std::string_view what) {
    if (what.empty()) return current;
    const long pages = pageCount(report);
    // A negative current page counts as 0, so the search starts at page 1.
    for (long q = std::max(current, 0L) + 1; q <= pages; ++q)
        if (pageHolds(report, q, what, true)) return q;
    return std::max(pages, 1L);
}

std::vector<std::vector<std::string>> layoutSheets(const Report& report, const std::string& title, long& headings) {
    // With an empty page table the caller's value stays in force, so a negative one has to be
    // caught on the next line.
    if (!report.pagetable().empty()) headings = headingCount(report);
    if (headings < 0) headings = 0;
    const long h = headings;
    const bool titled = !title.empty() && title != "Title";

    std::vector<std::vector<std::string>> sheets;
    long sheetNumber = 1;
    long count = 0;
    long bodyStart = 0; // A: the line count once the header stands

    // Opens a sheet and leaves count at H + 3: two lines on top, the headings and one line below.
    // With 5 headings that is 8, leaving 48 body lines of the 56.
    auto header = [&] {
        sheets.emplace_back();
        auto& sheet = sheets.back();
        sheet.push_back("  ");
        if (titled)
            sheet.push_back(std::string(20, ' ') + title + "      page " + numtext(sheetNumber));
        else
            sheet.push_back(" ");
        ++sheetNumber;
        count = 2;
        for (long k = 1; k <= h; ++k) {
            sheet.push_back("     " + cleantabs(report, k));
            ++count;
        }
        sheet.push_back("  ");
        ++count;
        bodyStart = count;
    };

    header();
    const long pages = pageCount(report);
    for (long p = 1; p <= pages; ++p) {
        long first = 0, last = -1;
        report.pagelines(p, first, last);
        for (long i = first; i <= last; ++i) {
            const std::string& line = report.line(i);
            // Tested before a line is added, so a sheet that ends exactly full is not followed by
            // an empty one.
            if (count > sheetLines - 1) header();
            if (startsWith(line, newPageMarker) && count > bodyStart) {
                header();
            } else if (!startsWith(line, tabsMarker)) {
                // The sheet is looked up anew each time, since header() grows the vector and a
                // reference kept across it could dangle.
                sheets.back().push_back("     " + cleantabs(line));
                ++count;
            }
        }
    }
    return sheets;
}

bool fitLines(platform::Printer& printer, long lines) {
    if (lines <= 0) return true;
    const double page = printer.pageHeight();
    auto fitsWith = [&](double spacing) { return spacing * static_cast<double>(lines) <= page; };
    if (fitsWith(printer.lineHeight())) return true;
    if (!fitsWith(printer.textHeight())) {
        const double asked = printer.fontSize();
        const std::vector<double> sizes = printer.fontSizes();
        // Going from the back finds the largest fitting size only if fontSizes() is in ascending
        // order. Without a fit, the smallest size tried stays set.
        for (auto it = sizes.rbegin(); it != sizes.rend(); ++it) {
            if (*it >= asked) continue;
            printer.setFontSize(*it);
            if (fitsWith(printer.textHeight())) break;
        }
        // The size may have changed, so its own spacing is tried again before lines are closed up.
        // With a page of 14000 and 60 lines the spacing below becomes 233, and 60 lines take
        // 13980.
        if (fitsWith(printer.lineHeight())) return true;
        if (!fitsWith(printer.textHeight())) return false;
    }
    // Whole twips, so that the last line ends within the page.
    printer.setLineSpacing(std::floor(page / static_cast<double>(lines)));
    return true;
}

bool fitWidth(platform::Printer& printer, const std::string& widest) {
    auto fits = [&] { return printer.textWidth(widest) <= printer.pageWidth(); };
    if (fits()) return true;
    const double asked = printer.fontSize();
    const std::vector<double> sizes = printer.fontSizes();
    // Relies on ascending sizes as fitLines does; when none fits, the last size tried stays set.
    for (auto it = sizes.rbegin(); it != sizes.rend(); ++it) {
        if (*it >= asked) continue;
        printer.setFontSize(*it);
        if (fits()) return true;
    }
    return false;
}

bool printReport(const Report& report, platform::Printer& printer, platform::MessageBoxes& messages,
                 const ReportPrintSettings& settings, const PrintRequest& request, long& headings) {
    const bool printed = platform::printJob(printer, messages, [&] {
        printer.setOrientation(request.orientation);
        printer.setFontName(settings.reportfont);
        printer.setFontSize(settings.reportfontsize);
        const auto sheets = layoutSheets(report, request.title, headings);
        std::size_t longest = 0;
        std::string widest;
        for (const auto& sheet : sheets) {
            longest = std::max(longest, sheet.size());
            for (const auto& line : sheet)
                if (line.size() > widest.size()) widest = line;
        }
        // Width goes first because it can change the font size, on which the heights measured by
        // fitLines depend. Both results are ignored: the sheets are printed even if they do not
        // fit.
        fitWidth(printer, widest);
        fitLines(printer, static_cast<long>(longest));
        for (std::size_t s = 0; s < sheets.size(); ++s) {
            // Breaks only between sheets, so the printout neither starts nor ends with a blank
            // page of its own making.
            if (s > 0) printer.newPage();
            for (const auto& line : sheets[s]) printer.printLine(line);
        }
        printer.endDoc();
    });
    // The fitting of one printout does not stay with the printer.
    try {
        printer.setFontSize(settings.reportfontsize);
    } catch (const std::exception&) {
        // A size the printer refused stays refused.
    }
    return printed;
}

std::string reportFileText(const Report& report, ReportFileKind kind) {
    std::string out;
    auto put = [&out](std::string_view s) {
        out += s;
        out += "\r\n";
    };
    const long h = headingCount(report);
    for (long k = 1; k <= h; ++k) put("     " + cleantabs(report, k));
    put("  ");
    const long pages = pageCount(report);
    for (long p = 1; p <= pages; ++p) {
        long first = 0, last = -1;
        report.pagelines(p, first, last);
        for (long i = first; i <= last; ++i) {
            // Both kinds keep "@NEW PAGE" and "!TABS:" lines, unlike the printed sheets.
            if (kind == ReportFileKind::Text)
                put("      " + cleantabs(report, i));
            else
                put(report.line(i));
        }
    }
    return out;
}

bool writeReportFile(const Report& report, ReportFileKind kind, const std::string& path, std::string& error) {
    const std::string text = reportFileText(report, kind);
    // The bytes are a view into `text`, which must outlive the write.
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    return writeFileAtomically(path, bytes, &error);
}

platform::FileDialogRequest reportFileDialog(ReportFileKind kind, const std::string& initialFolder) {
    platform::FileDialogRequest r;
    r.save = true;
    r.filter = "Data set files (*.prn)|*.prn";
    r.initialFolder = initialFolder;
    if (kind == ReportFileKind::Text) {
        r.title = "Save this report as a file";
        r.initialName = "*.prn";
        r.defaultExtension = "*.prn";
    } else {
        r.title = "Save this report as a TSV print file";
        r.initialName = "set*.prn";
        r.defaultExtension = ".prn";
    }
    return r;
}

std::string saveReportFile(const Report& report, ReportFileKind kind, platform::FileDialogs& files,
                           platform::MessageBoxes& messages, const std::string& initialFolder) {
    auto chosen = platform::choosefile(files, reportFileDialog(kind, initialFolder));
    if (!chosen || chosen->empty()) return {};
    std::string error;
    if (!writeReportFile(report, kind, *chosen, error)) {
        messages.show(platform::MessageRequest{"The report could not be written to " + *chosen + ": " + error,
                                               "TARVEN", platform::Buttons::Ok, platform::Answer::Ok,
                                               platform::Icon::Exclamation});
        return {};
    }
    return *chosen;
}

std::int32_t reportHelpContext(double reportContext) {
    // Written as a negation so that NaN also falls back to 315.
    if (!(reportContext > 0)) return 315;
    double whole = std::round(reportContext);
    // Limited before the cast, because converting a double outside the range of int32 is
    // undefined; infinity ends here too.
    if (whole > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (whole < 1) return 315; // a value that rounds to nothing is no context
    return static_cast<std::int32_t>(whole);
}

} // namespace tarven
