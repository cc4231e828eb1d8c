// What the report window does with the report buffer, without any window:
// the lines of one screen page with the search text marked, the search over
// pages, the printed sheets (at most 56 lines each) and printing them, and the
// text and tab-separated files. The batch modes use the same procedures.
#pragma once

#include "core/report.h"
#include "platform/platform.h"
#include "platform/printer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarven {

// The printer font of reports, "Courier New" 12 from start-up; the report
// window's font lists change it for the rest of the run.
struct ReportPrintSettings {
    std::string reportfont = "Courier New";
    std::int16_t reportfontsize = 12;
};

// H, the number of heading lines: the code of the page table's first
// character minus 48; 0 for an empty page table or a code below 48.
long headingCount(const Report& report);
// The number of pages: the page table's length minus 1 (-1 for an empty one).
long pageCount(const Report& report);

// Line text with its first six tab characters removed (all of them for a line
// made by printcols).
std::string cleantabs(std::string_view line);
// The same for line i of the buffer (the empty text for a line not held).
std::string cleantabs(const Report& report, long i);

// The widest line of the buffer as the screen draws it: its text with the
// tabs removed, from column 3 (the first of the widest; empty for an empty
// buffer).
std::string widestDrawnLine(const Report& report);

// Case-insensitive search in the system's code page (letters of
// Windows-1252, accented ones included); npos when absent or when `what`
// is empty.
std::size_t findNoCase(std::string_view text, std::string_view what, std::size_t from = 0);

// One drawn line of a screen page: runs of text, the marked ones being
// occurrences of the search text (drawn bold in red 192).
struct DrawnRun {
    std::string text;
    bool marked = false;
    bool operator==(const DrawnRun&) const = default;
};
using DrawnLine = std::vector<DrawnRun>;

// Colour of a marked occurrence: red 192, green 0, blue 0.
inline constexpr int markRed = 192;

// The lines of screen page p as drawn: the heading lines, then the page's
// body lines, each tabs removed and starting in column 3; "@NEW PAGE" lines
// are not drawn. Occurrences of `search` (any case, not overlapping) are
// marked, and a line holding one gets a blank appended. An empty search text
// marks nothing. A page the page table does not have shows the headings only.
std::vector<DrawnLine> pageView(const Report& report, long page, std::string_view search);

// The page caption: "page " + p + " of " + pages + " pages.", both numbers
// with the mask "##" (which writes nothing for 0).
std::string pageCaption(long page, long pages);

// The search buttons. Each returns the page to show from `current`: the
// nearest earlier page with a line holding `what` exactly as it stands (tabs
// included, case-sensitive), else page 1; the nearest later page with a line
// holding it in any case, else the last page. The current page itself is not
// searched. An empty search text leaves the page as it is.
long findBackward(const Report& report, long current, std::string_view what);
long findForward(const Report& report, long current, std::string_view what);

// The printed sheets of the whole report, each a list of lines: the sheet
// header (a line of two blanks; the title line "<20 blanks><title>      page
// <sheet number with a leading blank>", or one blank when the title is empty
// or "Title"; the heading lines from column 6; a line of two blanks), then
// body lines from column 6, tabs removed, "!TABS:" lines left out. A new sheet
// starts when 56 lines stand on the sheet, or at a "@NEW PAGE" line while body
// lines stand on it (a marker on a sheet without body lines is printed as
// text). `headings` is H as the last print found it: it is kept when the page
// table is empty, and updated otherwise.
std::vector<std::vector<std::string>> layoutSheets(const Report& report, const std::string& title, long& headings);

// Lines on a printed sheet at most.
inline constexpr long sheetLines = 56;

// Makes `lines` lines of the printer's current font fit its printable
// height, so that a sheet prints on one page whatever the font's measures:
// the font's own line spacing when they fit; else a closer spacing, down to
// the height of the characters; else the largest smaller size the printer
// offers at which the characters fit, its lines closed up as far as needed.
// When not even the smallest size fits, that size stays with its own spacing
// and printLine carries the rest of a sheet onto another page. True when the
// lines fit.
bool fitLines(platform::Printer& printer, long lines);

// Makes a line fit the printer's printable width: the largest smaller size
// the printer offers at which it fits, when it does not fit in the current
// font. True when it fits.
bool fitWidth(platform::Printer& printer, const std::string& widest);

struct PrintRequest {
    platform::Orientation orientation = platform::Orientation::Portrait;
    std::string title; // "Title" counts as none
};

// Prints the whole report on the printer: orientation, then the font from
// the settings, made smaller where the widest line needs it (fitWidth) and
// fitted to the longest sheet (fitLines), then the sheets, then
// the end of the document; afterwards the printer holds the settings' size and
// the font's own spacing again. Any printer
// failure abandons the document and shows "printer error" (OK); a declined
// choice of output file prints nothing and shows nothing. True when the
// document was finished.
bool printReport(const Report& report, platform::Printer& printer, platform::MessageBoxes& messages,
                 const ReportPrintSettings& settings, const PrintRequest& request, long& headings);

enum class ReportFileKind {
    Text,        // heading lines once, then every body line after six blanks, tabs removed
    TabSeparated // heading lines once, then every body line exactly as stored
};

// The file's content: CR LF line ends, in the system's code page.
std::string reportFileText(const Report& report, ReportFileKind kind);
// Writes the file; an existing one is replaced only when the new one was
// written whole. False with the reason in `error` on failure.
bool writeReportFile(const Report& report, ReportFileKind kind, const std::string& path, std::string& error);

// The save dialog of each kind, as the report window asks it.
platform::FileDialogRequest reportFileDialog(ReportFileKind kind, const std::string& initialFolder = {});

// The File and SS TSV buttons: asks for the name, writes nothing when the
// dialog was cancelled or the name holds "*", and tells the user when the file
// could not be written. Returns the path written, or the empty text.
std::string saveReportFile(const Report& report, ReportFileKind kind, platform::FileDialogs& files,
                           platform::MessageBoxes& messages, const std::string& initialFolder = {});

// The help context of the report window: the report's own (parmlist element
// 885, as a whole number) when it is above 0, else 315.
std::int32_t reportHelpContext(double reportContext);

} // namespace tarven
