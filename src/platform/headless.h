// Headless platform: for the batch modes and for tests. Message boxes and
// file dialogs take their answers from a script and record every request;
// help requests are recorded; the event pump calls an optional hook; the
// random numbers come from a fixed seed; the clock can be fixed; the
// recording canvas and printer keep what is drawn on them.
#pragma once

#include "canvas.h"
#include "platform.h"
#include "printer.h"
#include "random.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarven::platform {

class ScriptedMessageBoxes : public MessageBoxes {
public:
    // Answers are used in order; with none left a box gets its default button.
    std::deque<Answer> answers;
    std::vector<MessageRequest> shown;
    Answer show(const MessageRequest& request) override;
};

class ScriptedFileDialogs : public FileDialogs {
public:
    // Each entry answers one dialog: a path, or nothing for Cancel. With none
    // left a dialog is cancelled.
    std::deque<std::optional<std::string>> answers;
    std::vector<FileDialogRequest> asked;
    std::optional<std::string> choose(const FileDialogRequest& request) override;
};

class HookEventPump : public EventPump {
public:
    std::function<void()> hook;
    long turns = 0;
    void giveTurn() override {
        ++turns;
        if (hook) hook();
    }
};

struct HelpRequest {
    std::string helpFile;
    long context = 0; // 0 for the topics finder
    bool finder = false;
};

class RecordingHelpViewer : public HelpViewer {
public:
    std::vector<HelpRequest> requests;
    void showTopic(const std::string& helpFile, long context) override {
        requests.push_back({helpFile, context, false});
    }
    void showFinder(const std::string& helpFile) override { requests.push_back({helpFile, 0, true}); }
};

// One drawing operation as a recording surface kept it: its arguments in
// twips and the surface's state when it was drawn.
struct DrawCall {
    enum Kind { Line, Box, Circle, Text, Clear, Picture };
    Kind kind = Line;
    std::vector<double> args; // line and box: x1 y1 x2 y2; circle: x y r; text: x y; picture: left top width height
    std::optional<Color> color;  // a colour given with a line or box
    bool filled = false;         // box: a filled box
    CircleParts parts;           // circle: the optional parts passed
    std::string text;            // text: what was written; picture: its size in pixels, "W x H"
    SurfaceState state;          // colours, fill, font and position before the call
    // The call as one line of text, for logs and test messages.
    std::string describe() const;
};

// Metrics of a fixed-pitch font used by the recording surfaces: a character
// 0.6 em wide and a line 1.2 em high (an em is the font size in points times
// 20 twips).
double fixedTextWidth(const std::string& text, double points);
double fixedTextHeight(double points);

// A canvas that keeps every call, for tests of drawing. Its text metrics
// are the fixed ones above; it measures 8775 x 5895 twips unless told.
class RecordingCanvas : public Canvas {
public:
    std::vector<DrawCall> calls;
    double widthTwips = 8775;
    double heightTwips = 5895;
    mutable std::vector<std::string> savedBitmaps; // paths saveBitmap was given

    void line(double x1, double y1, double x2, double y2, std::optional<Color> color = std::nullopt) override;
    void box(double x1, double y1, double x2, double y2, std::optional<Color> color = std::nullopt,
             bool filled = false) override;
    void circle(double x, double y, double radius, const CircleParts& parts = {}) override;
    void text(double x, double y, const std::string& text) override;
    double textWidth(const std::string& text) const override { return fixedTextWidth(text, state_.fontSize); }
    double textHeight(const std::string&) const override { return fixedTextHeight(state_.fontSize); }
    void clear() override;
    double width() const override { return widthTwips; }
    double height() const override { return heightTwips; }
    bool saveBitmap(const std::string& path) const override;

    // The calls of one kind, in order.
    std::vector<DrawCall> of(DrawCall::Kind kind) const;
};

// A printer that keeps what it is given: every document with its pages, the
// lines written on each and a log of every operation. Its measures are those
// of a fixed-pitch font (above; its characters 1 em high) on a Letter sheet
// with half-inch margins. For tests of printing errors it can be told to fail
// at a chosen operation.
struct RecordedPage {
    Orientation orientation = Orientation::Portrait;
    std::vector<std::string> lines;   // the texts of printLine, in order
    std::vector<std::string> drawing; // every operation on the page, as text
    std::vector<DrawCall> calls;      // the drawing operations (lines, boxes, circles, text at a position)
    // The pictures painted, with their place and size in twips.
    struct Picture {
        int pixelWidth = 0, pixelHeight = 0;
        double left = 0, top = 0, width = 0, height = 0;
    };
    std::vector<Picture> pictures;
};

struct RecordedDocument {
    std::vector<RecordedPage> pages;
    std::optional<UserScale> scale; // the user scale the document was drawn in
    bool monochrome = false;
    bool ended = false;  // endDoc was called
    bool killed = false; // killDoc was called
};

class RecordingPrinter : public Printer {
public:
    std::vector<RecordedDocument> documents;
    // The font sizes the printer has; a size asked for becomes the nearest of
    // them. Empty: every size.
    std::vector<double> availableSizes;
    // The font families the printer has; it prints any other in
    // standInFamily. Empty: every family.
    std::vector<std::string> families;
    std::string standInFamily = "DejaVu Sans Mono";
    // The number of the operation (counted from 0 over every call) that
    // throws PrinterError; negative: none fails.
    long failAt = -1;
    long operations = 0;

    RecordingPrinter() {
        state_.fontName = "Courier New";
        state_.fontSize = 12;
    }

    void setOrientation(Orientation o) override;
    Orientation orientation() const override { return orientation_; }
    std::string familyFor(const std::string& name) const override;
    // availableSizes, or with every size the whole sizes from 1 to 72.
    std::vector<double> fontSizes() const override;
    void setLineSpacing(double twips) override { spacing_ = twips; }
    void printLine(const std::string& text) override;
    void text(double x, double y, const std::string& text) override;
    void line(double x1, double y1, double x2, double y2, std::optional<Color> color = std::nullopt) override;
    void box(double x1, double y1, double x2, double y2, std::optional<Color> color = std::nullopt,
             bool filled = false) override;
    void circle(double x, double y, double radius, const CircleParts& parts = {}) override;
    // Records "image W x H at left,top size width,height".
    void drawImage(const Image& image, double left, double top, double width, double height) override;
    double textWidth(const std::string& text) const override { return fixedTextWidth(text, state_.fontSize) / unitX(); }
    double lineHeight() const override {
        return (spacing_ > 0 ? spacing_ : fixedTextHeight(state_.fontSize)) / unitY();
    }
    double textHeight() const override { return state_.fontSize * 20.0 / unitY(); }
    double columnWidth() const override { return fixedTextWidth("0", state_.fontSize) / unitX(); }
    double pageWidth() const override { return 7.5 * 1440.0; }
    double pageHeight() const override { return 10.0 * 1440.0; }
    void newPage() override;
    void endDoc() override;
    void killDoc() override;

    // All lines of the last document, page by page.
    const RecordedDocument* lastDocument() const { return documents.empty() ? nullptr : &documents.back(); }

protected:
    void beforeChange() override { step(); }
    double nearestFontSize(double points) override;
    void fontChanged(FontChange change) override {
        if (change == FontChange::NameOrSize) spacing_ = 0;
    }

private:
    void step(); // counts an operation, failing where asked
    RecordedPage& page(); // the page being written, begun as needed
    void record(DrawCall call); // logs a drawing operation on the page

    bool open_ = false;     // a document is under way
    bool pageOpen_ = false; // its last page takes output
    Orientation orientation_ = Orientation::Portrait;
    double spacing_ = 0; // 0: the font's own line spacing
};

// The clipboard as a text in memory.
class MemoryClipboard : public Clipboard {
public:
    std::string held;
    std::string text() const override { return held; }
    void clear() override { held.clear(); }
    void setText(const std::string& text) override { held = text; }
};

// One of each, wired into a Platform.
class HeadlessPlatform {
public:
    ScriptedMessageBoxes messages;
    ScriptedFileDialogs files;
    HookEventPump events;
    RecordingHelpViewer help;
    RecordingPrinter printer; // handed separately to what prints
    // A fixed seed: seeding "from the clock" starts the same sequence again.
    Random random = Random::withFixedSeed(Random::startSeed);
    // The system's time until a test fixes it.
    SettableClock clock;
    MemoryClipboard clipboard;
    Platform platform() { return Platform{messages, files, events, help, random, clock, clipboard}; }
    // The same services with other message boxes (a batch run's error lines).
    Platform platform(MessageBoxes& boxes) { return Platform{boxes, files, events, help, random, clock, clipboard}; }
};

} // namespace tarven::platform
