// Help notes: short paged texts shown one page at a time in the help-note
// window, each page with an optional link into the help pages. This is the
// window's logic: opening a note by topic (shownote), the user-note opener,
// what a page shows (showit), and the window's commands on the page slots
// of Session::helpnotes. The window (ui/frmwiz.h) owns the rich text; here a
// page is its text only.
#pragma once

#include "session/session.h"

#include <optional>
#include <string>

namespace tarven::guidance {

// Element 888 of the working list tells shownote what its topic is.
inline constexpr int notePathElement = 888;
inline constexpr double notePathIsFile = 43; // the topic is a complete file path
inline constexpr double notePathDone = 44;   // set by every shownote

// The topics the program opens from its menus and windows.
inline constexpr const char* noteTopics[] = {"calc",  "displays", "compound", "collection", "examples",
                                             "quorvane", "hints", "mosket",  "new",        "REPORT",
                                             "pipe",  "spill",    "trouble",  "tagg"};

// What the window shows for page `notepageno`.
struct PageView {
    bool shown = false;          // false above page 20: nothing changes
    std::string caption;         // "Step " Str(n) " of " count
    std::string nextCaption;     // "EXIT" on the last page, else "Next >>"
    bool nextVisible = false;
    bool backVisible = false;
    bool helpVisible = false;
    bool endOfNotes = false;     // the page is too short: the box shows endText as plain text
    std::string text;            // the page text (rich)
    std::string code;            // the page code for the code box
};
inline constexpr const char* endText = "end of help notes.";
PageView showit(const HelpNoteState& notes);

// A note read for the window: its caption and the file label.
struct OpenedNote {
    std::string caption;   // "Help notes for " topic
    std::string filelabel; // "file " path
    bool helptable = false; // read from a .hlp table: the caption stays
};

// Opens the note of a topic: the data folder, the topic and ".note" (the
// topic itself when working-list element 888 holds 43; it is set to 44);
// when that cannot be opened, the topic's ".hlp" in the data folder. A
// .note is read and split into the slots, a .hlp read as a help table;
// page 1 is then the page to show. When neither opens, the message
// "problem. ", Str of the error number, two blanks, the error text, two
// blanks and the path tried, and nothing to show.
std::optional<OpenedNote> shownote(Session& session, const std::string& topic);

// The user-note opener: the file dialog for "user*.note" in the work folder
// (default extension ".note"); a file chosen sets element 888 to 43 and is
// the topic to give shownote. Cancel changes nothing.
std::optional<std::string> chooseusernote(Session& session);

// The commands of the note window on the page slots.
class NoteEditor {
public:
    explicit NoteEditor(Session& session) : session_(session) {}

    HelpNoteState& notes() { return session_.helpnotes; }
    // The page shown: notepageno, at least 1.
    int page() const;

    // The box's text becomes the text of the current page.
    void storepage(const std::string& boxText);
    // Next: stores the box, goes to the next page; false when that is past
    // the last page (notepageno is then 0 and the window closes).
    bool next(const std::string& boxText);
    // Back: stores the box, goes to the previous page unless on page 1.
    void back(const std::string& boxText);
    // Open: a note file chosen and read replaces every slot; false when the
    // dialog was cancelled or the file could not be read (the slots stay).
    bool open();
    // Save: the box into the current page, then the note into a chosen file.
    void save(const std::string& boxText);
    // Clear: the current page's four texts are emptied.
    void clear();
    // The code box changed: its text is the current page's code.
    void setcode(const std::string& code);
    // The help button: the help pages at the context between the code's
    // braces ("{{528}}" gives 528; "{{END}}" the contents).
    void help(const std::string& codeBoxText);

    // The text the window's "File" label shows.
    std::string filelabel;

private:
    NotePage& current();
    Session& session_;
};

} // namespace tarven::guidance
