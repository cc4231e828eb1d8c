/*
 * Opens help notes, works out what the window displays for the current page and carries out the
 * window's commands. shownote and NoteEditor::open read a file into the session's page slots,
 * showit only reads these slots, and the other commands edit them or move between them. Slot 0
 * holds the page count as text and the pages start at slot 1, so notepageno is also the index of
 * its slot. Moving to another page or saving first stores the box's text, because the slots are
 * what gets written.
 */
#include "guidance/helpnotes.h"

#include "core/fixedrec.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "guidance/notefile.h"
#include "session/parmlist.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tarven::guidance {

namespace {

constexpr int kLast = HelpNoteState::lastPage;

bool endsWith(std::string_view s, std::string_view end) { return s.size() >= end.size() && s.substr(s.size() - end.size()) == end; }

// Reads a whole file; on failure the error number and its text.
bool readNote(const std::string& path, std::string& content, int& errnum, std::string& errtext) {
    Bytes bytes;
    // Cleared so that an error left by an earlier call is not reported; when the read fails
    // without setting errno, EIO stands in, so the message has a number and a text.
    errno = 0;
    if (!readWholeFile(path, bytes)) {
        errnum = errno != 0 ? errno : EIO;
        errtext = std::strerror(errnum);
        return false;
    }
    content.assign(bytes.begin(), bytes.end());
    return true;
}

const char* kNoteFilter = "Help files (*.note) |*.note";

} // namespace

// A page number below 1 is shown as page 1. With "3" in slot 0, page 3 gets the caption "Step 3 of
// 3" and the button "EXIT", while page 2 gets "Next >>".
PageView showit(const HelpNoteState& notes) {
    PageView v;
    if (notes.notepageno > kLast) return v;
    const int n = std::max<int>(notes.notepageno, 1);
    const NotePage& page = notes.notepages[static_cast<std::size_t>(n)];
    v.shown = true;
    v.nextCaption = pagecount(notes) == n ? "EXIT" : "Next >>";
    v.caption = "Step " + numtext(n) + " of " + notes.notepages[0].text;
    v.text = page.text;
    v.code = page.code;
    // The braces alone take four characters, so "{{}}" offers no help button and "{{5}}" does.
    v.helpVisible = page.code.find("{{") != std::string::npos && page.code.size() > 4;
    v.endOfNotes = page.text.size() <= endPageLength;
    v.nextVisible = !v.endOfNotes;
    v.backVisible = n != 1;
    return v;
}

// Tries at most two paths: the first failure changes the extension to ".hlp" and goes round again,
// the second is reported. The extension of the path that opened, compared with its case, then
// decides how the content is read.
std::optional<OpenedNote> shownote(Session& session, const std::string& topic) {
    HelpNoteState& notes = session.helpnotes;
    auto& list = parmlist(session);
    const std::string& datafolder = session.databases.datafolder;
    std::string extension = ".note";
    for (int attempt = 1; attempt <= 2; ++attempt) {
        notes.notepageno = 1;
        const std::string path = list[notePathElement] == notePathIsFile ? topic : datafolder + topic + extension;
        // Used up by the first attempt, so that a later topic is looked up in the data folder
        // again.
        list[notePathElement] = notePathDone;
        std::string content;
        int errnum = 0;
        std::string errtext;
        if (!readNote(path, content, errnum, errtext)) {
            if (attempt == 1) {
                extension = ".hlp";
                continue;
            }
            session.platform.messages.inform("problem. " + numtext(errnum) + "  " + errtext + "  " + datafolder + topic +
                                             extension);
            return std::nullopt;
        }
        OpenedNote opened{"Help notes for " + topic, "file " + path};
        if (endsWith(path, ".note")) {
            notes.notetext = joinlines(content);
            splittext(notes);
            notes.notepageno = 1;
            return opened;
        }
        if (endsWith(path, ".hlp")) {
            readhlp(notes, content);
            opened.helptable = true;
            return opened;
        }
        return std::nullopt; // a file of neither kind: nothing to show
    }
    return std::nullopt;
}

std::optional<std::string> chooseusernote(Session& session) {
    platform::FileDialogRequest r;
    r.title = "User notes";
    r.filter = "Help notes (user*.note)|user*.note";
    r.defaultExtension = "note";
    r.initialFolder = session.databases.workfolder;
    r.initialName = "user*.note";
    auto chosen = session.platform.files.choose(r);
    // Set only for a chosen file, since after a cancel the next topic would otherwise be taken as
    // a path.
    if (chosen) parmlist(session)[notePathElement] = notePathIsFile;
    return chosen;
}

int NoteEditor::page() const { return std::max<int>(session_.helpnotes.notepageno, 1); }

// Limited to the last slot, so a page number above it still gives a valid index.
NotePage& NoteEditor::current() { return notes().notepages[static_cast<std::size_t>(std::min(page(), kLast))]; }

void NoteEditor::storepage(const std::string& boxText) { current().text = boxText; }

// The number is raised before it is tested: with 3 pages, Next on page 3 makes it 4, which is past
// the count, so it is set to 0 and false is returned.
bool NoteEditor::next(const std::string& boxText) {
    storepage(boxText);
    HelpNoteState& n = notes();
    ++n.notepageno;
    if (pagecount(n) >= n.notepageno) return true;
    n.notepageno = 0;
    return false;
}

void NoteEditor::back(const std::string& boxText) {
    storepage(boxText);
    HelpNoteState& n = notes();
    if (n.notepageno != 1) --n.notepageno;
}

bool NoteEditor::open() {
    platform::FileDialogRequest r;
    r.title = "Open a help note file";
    r.filter = kNoteFilter;
    r.initialFolder = session_.databases.workfolder;
    const auto chosen = session_.platform.files.choose(r);
    if (!chosen) return false;
    std::string content;
    int errnum = 0;
    std::string errtext;
    // The file is read before any slot is touched, so a failure leaves the note on show as it was.
    if (!readNote(*chosen, content, errnum, errtext)) {
        session_.platform.messages.inform("The help note " + *chosen + " could not be read: " + errtext);
        return false;
    }
    HelpNoteState& n = notes();
    // splittext writes only the slots it finds a page or code for, so without this, pages of the
    // previous note would remain behind a shorter one.
    n.notepages.fill(NotePage{});
    filelabel = *chosen;
    n.notetext = joinlines(content);
    splittext(n);
    n.notepageno = 1;
    return true;
}

void NoteEditor::save(const std::string& boxText) {
    // Stored before the dialog, so the edit stays in its slot even when the save is cancelled.
    storepage(boxText);
    platform::FileDialogRequest r;
    r.save = true;
    r.title = "Save this help note file with any updates";
    r.filter = kNoteFilter;
    r.initialFolder = session_.databases.workfolder;
    const auto chosen = session_.platform.files.choose(r);
    if (!chosen) return;
    filelabel = *chosen;
    const std::string content = writenote(notes());
    std::string error;
    if (!writeFileAtomically(*chosen, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(content.data()),
                                                                     content.size()),
                             &error))
        session_.platform.messages.inform("The help note " + *chosen + " could not be written: " + error);
}

void NoteEditor::clear() { current() = NotePage{}; }

void NoteEditor::setcode(const std::string& code) { current().code = code; }

void NoteEditor::help(const std::string& codeBoxText) {
    // A shorter text cannot hold both pairs of braces, and the length computed below would wrap
    // round.
    if (codeBoxText.size() < 4) return;
    // Drops two characters at each end without checking that they are braces: "{{528}}" has 7
    // characters, so 3 are taken from index 2, giving 528.
    const double number = leadingnumber(std::string_view(codeBoxText).substr(2, codeBoxText.size() - 4));
    const std::optional<std::int32_t> context = helpcontextof(number);
    if (!context) {
        // A code from a note file or typed: its number may be anything.
        char said[32];
        std::snprintf(said, sizeof said, "%.7g", number);
        session_.platform.messages.inform("The code " + codeBoxText + " names no help page: its number " + said +
                                              " is not a help context from 0 to " +
                                              std::to_string(static_cast<std::int32_t>(largestHelpContext)) + ".",
                                          "Help notes", platform::Icon::Exclamation);
        return;
    }
    session_.helpcontext = *context;
    showhelp(session_.platform.help, session_.databases.datafolder, session_.helpcontext);
}

} // namespace tarven::guidance
