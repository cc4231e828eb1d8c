// Mouse editing on the drawing sheet: the pointer routine that every press,
// move and release on the canvas runs (hit test, readout, the unit pop-up
// and the pointer prompts), and the state machine of the press, move and
// release handlers that lays new units as runs, links them by where they
// start and end, drags icons and end points, and opens the unit pop-up. The
// unit-type list's choice is handled here too. Positions are canvas twips.
//
// The window only turns pixels into twips, passes the events in and shows
// what EditorWindow is told; everything it shows is decided here.
#pragma once

#include "platform/canvas.h"
#include "session/session.h"
#include "sheet/drawing.h"
#include "sheet/hittest.h"
#include "sheet/readout.h"
#include "sheet/sheet.h"

#include <functional>
#include <optional>
#include <string>

namespace tarven::sheet {

enum class MouseButton { Left, Right, Middle };

// The unit pop-up (Frame1) in twips; it stands on the canvas beside the unit.
inline constexpr double popupWidth = 1695;
inline constexpr double popupHeight = 2310; // its last row is "Comments"
inline constexpr double popupOffset = 300; // right of and below the unit's start point

// Help contexts of the canvas, the pop-up's free area and the unit-type list.
inline constexpr std::int32_t canvasHelpContext = 541;
inline constexpr std::int32_t popupHelpContext = 521;
inline constexpr std::int32_t popupAreaHelpContext = 555;
inline constexpr std::int32_t typeListHelpContext = 520;

// The shortest run a new unit may have, in twips.
inline constexpr double shortestRun = 200;

// The pop-up as it opens for a unit.
struct PopupFrame {
    double left = 0, top = 0, height = popupHeight;
    std::string caption;
    // Its background; none: the window system's button face.
    std::optional<platform::Color> background;
    // "Change unit", "Edit Diversion", "copy", "paste" and the waste buttons
    // "1", "2", "3" are shown (not for vent links and diversions).
    bool unitbuttons = true;
    bool operator==(const PopupFrame&) const = default;
};

// The pointer: the window's shape, the canvas's shape (Custom: its custom
// picture) and the canvas's custom picture.
struct PointerState {
    PointerShape window = PointerShape::Default;
    PointerShape canvas = PointerShape::Default;
    PointerShape picture = PointerShape::DrawCursor;
    bool operator==(const PointerState&) const = default;
};

// What the editor asks of the main window.
class EditorWindow {
public:
    virtual ~EditorWindow() = default;
    // The canvas still shows the start screen.
    virtual bool startScreenShown() const = 0;
    virtual void setPointer(const PointerState& pointer) = 0;
    // The readout label (Label1) as it now stands.
    virtual void showReadout(const ReadoutLabel& label) = 0;
    virtual bool popupVisible() const = 0;
    virtual void showPopup(const PopupFrame& frame) = 0;
    // Bottom-row button Command8(index), 0 or 1, shown with the caption.
    virtual void setDivertButton(int index, const std::string& caption) = 0;
    // The two divert buttons with their own captions again.
    virtual void restoreDivertButtons() = 0;
    // The diversion lookup: the pop-up's "Edit Diversion" reads "edit flow
    // diversion" and is shown; the right-hand button Command9 is shown with
    // the caption, and the scroll bar under it.
    virtual void showDiversionLookup(const std::string& command9caption) = 0;
    // The label beside the canvas (Label23): the dragged unit's latitude and
    // longitude in the map-position display mode.
    virtual void setLatLong(const std::string& text, bool shown) = 0;
    // The active-type box and its captions, hidden until the next redraw.
    virtual void hideActiveTypeBox() = 0;

    // What the unit commands show. The unit-type list (List1).
    virtual void showTypeList() = 0;
    // The number prompt over the canvas: its caption (Label7), the text box
    // (Text3, "0" when it opens) and "OK" (Command7).
    virtual void showNumberPrompt(const std::string& caption) = 0;
    virtual void hideNumberPrompt() = 0;
    virtual std::string numberPromptText() const = 0;
    // The right-hand diversion button (Command9) with the caption, and the
    // scroll bar under it (HScroll1), shown or hidden together.
    virtual void setDiversionCommand(const std::string& caption, bool shown) = 0;
    // The scroll bar's value, set without telling its change handler.
    virtual void setScrollValue(int value) = 0;
    // Bottom-row button Command8(index) for index 4 and 6.
    virtual void setBottomButton(int index, const std::string& caption, bool shown) = 0;
    // The property window, hidden.
    virtual void hidePropertyWindow() = 0;
    // Whether the property window shows the sheet of unit n: after an
    // editor was asked for, the user may have kept the sheet on show, with
    // what was typed in it, in its place.
    virtual bool propertySheetOf(int n) const {
        (void)n;
        return true;
    }
    // The active-unit box (Label2(0)), emptied and hidden.
    virtual void hideActiveUnitLabel() = 0;
};

// A window that keeps what it is told, for batch runs, tests and benchmarks.
class HeadlessEditorWindow : public EditorWindow {
public:
    bool startscreen = false;
    PointerState pointer;
    ReadoutLabel label;
    bool popupshown = false;
    PopupFrame popup;
    static constexpr std::array<const char*, 2> divertdesign{"Divert from unit", "Divert to waste"};
    std::array<std::string, 2> divertcaptions{divertdesign[0], divertdesign[1]};
    std::string command12caption = "Edit Diversion", command9caption;
    bool lookupshown = false;
    std::string latlong;
    bool latlongshown = false;
    int activeboxhides = 0;

    bool startScreenShown() const override { return startscreen; }
    void setPointer(const PointerState& p) override { pointer = p; }
    void showReadout(const ReadoutLabel& l) override { label = l; }
    bool popupVisible() const override { return popupshown; }
    void showPopup(const PopupFrame& f) override {
        popup = f;
        popupshown = true;
    }
    void setDivertButton(int index, const std::string& caption) override {
        if (index == 0 || index == 1) divertcaptions[static_cast<std::size_t>(index)] = caption;
    }
    void restoreDivertButtons() override { divertcaptions = {divertdesign[0], divertdesign[1]}; }
    void showDiversionLookup(const std::string& caption) override {
        command12caption = "edit flow diversion";
        command9caption = caption;
        lookupshown = true;
    }
    void setLatLong(const std::string& text, bool shown) override {
        if (shown) latlong = text;
        latlongshown = shown;
    }
    void hideActiveTypeBox() override { ++activeboxhides; }

    bool typelistshown = false, promptshown = false, diversionshown = false;
    std::string promptcaption, prompttext, diversioncaption;
    int scrollvalue = 1, propertyhides = 0;
    std::array<std::string, 7> bottomcaptions{};
    std::array<bool, 7> bottomshown{};
    void showTypeList() override { typelistshown = true; }
    void showNumberPrompt(const std::string& caption) override {
        promptcaption = caption;
        prompttext = "0";
        promptshown = true;
    }
    void hideNumberPrompt() override { promptshown = false; }
    std::string numberPromptText() const override { return prompttext; }
    void setDiversionCommand(const std::string& caption, bool shown) override {
        if (shown) diversioncaption = caption;
        diversionshown = shown;
    }
    void setScrollValue(int value) override { scrollvalue = value; }
    void setBottomButton(int index, const std::string& caption, bool shown) override {
        if (index < 0 || index > 6) return;
        bottomcaptions[static_cast<std::size_t>(index)] = caption;
        bottomshown[static_cast<std::size_t>(index)] = shown;
    }
    void hidePropertyWindow() override { ++propertyhides; }
    int activeunithides = 0;
    void hideActiveUnitLabel() override { ++activeunithides; }
};

// The text of the message that refuses a unit beyond the last unit number.
inline constexpr const char* unitLimitText =
    "This project already holds 400 units, the most it can hold. Delete a unit before you add another.";

// What a press on the canvas that lays or opens nothing says: the end point
// pressed is that of `unit`, which is no exit (it flows on to `endunit`);
// the draw mode lays no line; the active tool starts elsewhere. (A press
// while the unit pop-up is open only closes it.)
std::string notexittext(int unit, int endunit);
inline constexpr const char* moveModeText =
    "In move mode a press moves an icon or an end point; no line is laid. \"toggle: draw modes\" leads on to "
    "draw lines.";
inline constexpr const char* linesOffText =
    "Lines are off: no line is laid. \"toggle: draw modes\" leads on to draw lines.";
inline constexpr const char* ventStartText =
    "A vent link starts at the end point of the unit whose gas it carries: press on that end point.";
inline constexpr const char* diversionStartText =
    "A diversion starts at the icon of the unit whose flow it takes: press on that icon.";

// The caption word of the right-hand button for a vent link or diversion of
// the type ("" for other types).
const char* diversionword(int type);

class Editor {
public:
    Editor(Session& session, Sheet& sheet, SheetDrawing& drawing, SheetWindow& sheetwindow, EditorWindow& window)
        : s_(session), sheet_(sheet), drawing_(drawing), sheetwindow_(sheetwindow), window_(window) {}

    // Opens the input window of selectedunit (the property sheets); unset:
    // nothing opens.
    std::function<void()> setwaterspecs;

    // The pointer routine: the hit test, the readout and the pop-up part.
    // x and y come back clamped or snapped; status changes when the test
    // sets one.
    void lookmouse(float& x, float& y, std::optional<int>& status);

    // The canvas's press, move and release at (x, y) twips.
    void press(MouseButton button, float x, float y);
    void move(float x, float y);
    void release(float x, float y);

    // A press on the pop-up's free area.
    void popuppress(MouseButton button);
    // The unit-type list: a press, and the choice of entry p (1 = first).
    void listpress(MouseButton button);
    void listclick(int entry);

    // The number a new unit would take, or 0 when no number is left.
    int nextunitnumber() const;

    // The draw-mode button: the next mode, and the pointer and tool it
    // brings; returns the button's new caption.
    std::string drawmodetoggle();
    // The line being laid ends: its rubber band goes and its unit is given
    // back (nothing while no line is being laid).
    void endline();
    // The readout label goes until the pointer next rests on the canvas.
    void hidereadout() {
        label_.visible = false;
        show();
    }

    const PointerState& pointer() const { return pointer_; }
    const ReadoutLabel& label() const { return label_; }

private:
    void openpopup(int n);
    void popuppart(const HitResult& hit, std::optional<int> status, bool readoutran);
    void diversionlookup(const HitResult& hit);
    void startline(float x, float y);
    void finishline(float x, float y);
    void drop(float x, float y);
    void redraw();
    // Takes the rubber band of the line being laid off the drawing.
    void eraseband();
    void help(std::int32_t context);
    void show() {
        window_.setPointer(pointer_);
        window_.showReadout(label_);
    }
    unitrec& unit(int n) { return s_.project.units[static_cast<std::size_t>(n)]; }

    Session& s_;
    Sheet& sheet_;
    SheetDrawing& drawing_;
    SheetWindow& sheetwindow_;
    EditorWindow& window_;
    PointerState pointer_;
    ReadoutLabel label_;
    // Where the dragged icon stood when its drag began.
    std::int16_t dragx_ = 0, dragy_ = 0;
};

} // namespace tarven::sheet
