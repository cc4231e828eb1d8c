// Small text utilities shared by the readers and windows: tab-separated
// fields, the text a grid cell shows for a number, fixed-length names, and the
// request for the program's help at a context number.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarven::platform {
class HelpViewer;
}

namespace tarven {

// Splits one line (without its line end) at tab characters: every element of
// `fields` is emptied, then part k of the line goes to element k for k = 1 to
// 37 (element 0 is never written; parts from 38 on are dropped). Nothing is
// trimmed. Elements the array does not have are not written.
void splittabs(std::string_view text, std::span<std::string> fields);

// The next line of a text read from `at`: a line ends at LF, at CR LF or at
// a CR alone (as the spreadsheets of some systems save a sheet), and the end
// of the text ends the last line; a text that ends with a line end has no
// empty line after it. `at` moves past the line and its end. False, with
// `line` untouched, when `at` is at the end of the text. Every reader of a
// user's text file (the sheets, the waste print file) splits its lines so.
bool nextline(std::string_view text, std::size_t& at, std::string& line);

// The first control character of a text (a byte below 32 or 127, NUL among
// them: what no field of a sheet or print file holds, tabs and line ends
// being the separators), when it has one.
std::optional<char> controlcharacter(std::string_view text);
// A field's text as a message shows it: without blanks at its ends, and each
// control character written as its code ("\x00").
std::string shownfieldtext(std::string_view text);

// The text a grid cell shows for a value: empty for 0, else the plain number
// text with up to seven significant digits (" 5", "-2.5", " .5").
std::string blankzero(double value);

// Cuts the text after its last character above the blank (blanks, tabs, line
// ends and NUL fill after it go; a text without one becomes empty). The
// variable keeps the cut text; the result is that text without its leading
// blanks.
std::string trimtext(std::string& text);

// The text without the given characters at its end (trimright) or at both
// ends (trimends); blanks by default.
std::string_view trimright(std::string_view text, std::string_view chars = " ");
std::string_view trimends(std::string_view text, std::string_view chars = " ");

// The words of `text` (parted by blanks) set in lines of at most `width`
// characters, a word longer than that on a line of its own; the text's own
// leading blanks start the first line, `indent` blanks every line after it.
// One empty line for a text of blanks alone.
std::vector<std::string> wrappedlines(std::string_view text, std::size_t width, std::size_t indent = 0);

// One item of a comma-separated item text, the form of the folder file, the
// recent-project list and the unit comments. Leading blanks and tabs are
// skipped; an item in double quotes is taken without them and may hold commas
// and line ends, a doubled quote in it standing for one quote, and whatever
// stands between its closing quote and the separator is dropped; any other
// item ends at a comma or a line end. `pos` moves past the item and its
// separator (a comma or one line end: LF, CR or CR LF).
std::string readlistitem(std::string_view text, std::size_t& pos);
// The item as readlistitem reads it back: in double quotes, each quote doubled.
std::string quotedlistitem(std::string_view item);

// The program's help file in the data folder.
inline constexpr std::string_view helpFileName = "TARVEN.hlp";

// The help contexts: 0 (the help file's contents) to the largest signed
// 32-bit number, which a help context is held in.
inline constexpr double largestHelpContext = 2147483647.0;
// A number as a help context: rounded half to even; nothing when it is no
// finite number or its rounding lies outside 0 to largestHelpContext.
std::optional<std::int32_t> helpcontextof(double v);

// Opens the help file (datafolder + "TARVEN.hlp") at the context number, or
// its topics finder for context 0. Returns at once.
void showhelp(platform::HelpViewer& help, std::string_view datafolder, std::int32_t helpcontext);

} // namespace tarven
