// The parameter database editor "Edit defaullt data base" without its window:
// the user pages through collect.cwp by record number and changes single
// records in place. It holds what the boxes show (texts, the labels, tooltips
// and visibility that the record's layout gives) and does what the window's
// events ask; the window (ui/frmdefau.h) shows this state and forwards the
// user's typing and button presses.
//
// The editor keeps its own copy of the record on show, read without touching
// the database's shared record buffer, so that another reader of the file
// while the window is open never changes what a caption edit re-shows or what
// a save writes.
#pragma once

#include "core/paramdb.h"

#include <array>
#include <string>
#include <string_view>

namespace tarven::unitinput {

// What the editor's boxes show.
struct DefaultEditorView {
    std::string text1;                 // the record number
    std::string text2;                 // caption (40 characters)
    std::array<std::string, 3> values; // Text3 to Text5: low, default, high
    std::string text6;                 // first text (60 characters)
    std::string text7;                 // second text (60 characters)
    std::array<std::string, 6> text8;  // the second text as six 10-character fields
    bool text7visible = true;
    bool fieldsvisible = false;        // the six Text8 boxes
    std::array<std::string, 3> valuelabels{"Low value", "Default value", "High value"}; // Label3 to Label5
    std::array<std::string, 3> valuetips;                                           // of Text3 to Text5
    std::array<std::string, 6> fieldtips;                                           // of Text8(0) to (5)
    bool entryviewsvisible = true;     // Label6 and Label7
    std::string label6, label7;        // entry views of the first and second text
};

class DefaultDatabaseEditor {
public:
    explicit DefaultDatabaseEditor(ParamDatabase& db) : db_(db) {}

    // The caption of the record-number box.
    static constexpr const char* numberCaption = "Number data base";

    const DefaultEditorView& view() const { return v_; }
    // The record the boxes were last filled from.
    const paramrec& shownrecord() const { return rec_; }

    // The number the record-number box stands for: its number, rounded half
    // to even; 0 when it is blank or holds a text that is not one number.
    long number() const;

    // Typing in the boxes. A change of the record number shows that record
    // (a number below 1 leaves the boxes as they are); a caption change
    // switches the layout; the first and second texts recompute their entry
    // views.
    void settext1(std::string_view text);
    void settext2(std::string_view text);
    void setvalue(int i, std::string_view text); // i = 0, 1, 2 for Text3 to Text5
    void settext6(std::string_view text);
    void settext7(std::string_view text);
    void setfield(int i, std::string_view text); // i = 0 to 5 for Text8(i)

    // Reads record n (n of 1 or more) and shows it; a number past the end of
    // the file shows the blank record.
    void grabn(long n);
    // Shows the record copy in the boxes and sets the layout; the caption box
    // is refilled only when n is above 0.
    void shown(int n);
    // Writes the boxes as record n. Below 1 nothing happens (true). A number
    // past the end of the file first fills the gap with "new data" records.
    // False, with the reason in error(), when a value box or a field of the
    // second text holds a text that is not a number or a number the record's
    // single-precision values cannot hold (named by its caption),
    // when the write fails or the number lies past the last record the file
    // may hold; the boxes stay and the file is unchanged.
    bool putn(long n);

    // "Next" and "Last": save the record shown under the box's number, then
    // show the following or previous one. "Exit": save it; the window closes
    // when this returns true. A failed save, or a record number that is a
    // text, moves nothing and returns false.
    bool next();
    bool last();
    bool exit();

    const std::string& error() const { return error_; }

private:
    void entryviews();
    // The record-number box holds a text that is not a number: error() names it.
    bool recordnumbertext();
    // Why the boxes cannot be saved as numbers: the first value box or field
    // refused, named by its caption; empty when none is.
    std::string refusal() const;
    bool move(long step);

    ParamDatabase& db_;
    paramrec rec_;
    DefaultEditorView v_;
    std::string error_;
};

// A value as the editor shows it: the shortest plain text with a zero before
// the decimal point (1.5, 0.25, 12, 1E-05).
std::string editorvaluetext(float v);

// The entry view of a list text: " " then, for each whole three characters,
// the blank-led entry number, a colon and the three characters.
std::string entryview(std::string_view text);

} // namespace tarven::unitinput
