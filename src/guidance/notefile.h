// Help-note files (.note) and the older help tables (.hlp), read into and
// written from the help-note page slots.
//
// A .note file holds, for each page written, the page text followed by the
// page separator "$*$" CR LF CR; then the codes of the pages, each between
// "{{" and "}}", without separators; then CR LF. A reader joins the lines of
// the file (every CR and LF goes, those inside the pages too), so a page text
// must read the same without its line breaks: the note window writes its
// pages as HTML on one line.
#pragma once

#include "session/session.h"

#include <string>
#include <string_view>

namespace tarven::guidance {

inline constexpr std::string_view pageSeparator = "$*$\r\n\r";
inline constexpr std::string_view pageMark = "$*$";
inline constexpr std::string_view noCode = "{{}}";
inline constexpr std::string_view endCode = "{{END}}";
// A page counts when its text is longer than this; a page of at most
// endPageLength characters is the end of the notes.
inline constexpr std::size_t countedPageLength = 14;
inline constexpr std::size_t endPageLength = 13;

// The file's lines joined without separators: the content without its CR
// and LF characters.
std::string joinlines(std::string_view content);

// Reads `notetext` into the slots: the text before the k-th "$*$" is page k
// (k = 1 to 20; later parts are ignored), and slot 0 takes k whenever page
// k is longer than 14 characters; the text after the last "$*$" (the whole
// text when there is none) gives the codes in order, each "{{" with a later
// "}}" one code, braces included, to pages 1, 2, ... up to 20 ("{{" without
// a later "}}" ends them). Slots the text does not reach keep their texts
// and codes; slot 0 keeps its count when no page is long enough.
void splittext(HelpNoteState& notes);

// The page count: the numeric value of slot 0's text.
int pagecount(const HelpNoteState& notes);

// The content of the .note file for slots 1 to 20: a slot whose text is
// empty or blanks is left out; a slot coded "{{END}}" is written as 21 - i
// filler pages of two blanks for its slot number i, and no later slot is
// written; every other slot is written as its text and the separator. Then
// the codes of the pages written, in the order written (an empty code as
// "{{}}"), and "{{}}" for every slot left out, so that 20 codes follow and
// each page keeps its own; then CR LF.
std::string writenote(const HelpNoteState& notes);

// Reads an older help table: records of four list-input fields (page text,
// the two further texts, page code; separated by commas or line ends, texts
// in double quotes) into slots 1, 2, ... up to 20, while the content has
// fields; slot 0's text becomes the number of records read. A last record
// that the content cuts short keeps the fields it has.
void readhlp(HelpNoteState& notes, std::string_view content);

// The fields of a text read by the list-input rules: a field in double
// quotes runs to the closing quote (commas and line ends inside kept); any
// other field runs to the next comma or line end, without its surrounding
// blanks; a line end ends a field as a comma does, and blank lines give no
// field.
std::vector<std::string> listfields(std::string_view content);

} // namespace tarven::guidance
