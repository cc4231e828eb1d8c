/*
 * Answers dialogs from a script and records drawing and printing as data that can be inspected
 * afterwards. Each canvas or printer drawing call copies its arguments and the surface state of
 * that moment into a DrawCall before the position moves on. The printer first passes through
 * step(), which counts the operation and may throw, and then through page(), which begins a
 * document or page when output needs one. A counted operation that fails therefore leaves no
 * record of itself.
 */
#include "headless.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tarven::platform {

Answer ScriptedMessageBoxes::show(const MessageRequest& request) {
    // Recorded before an answer is picked, so unscripted boxes are listed too. A scripted answer
    // is not checked against the buttons of the request.
    shown.push_back(request);
    if (answers.empty()) return defaultAnswer(request);
    Answer a = answers.front();
    answers.pop_front();
    return a;
}

std::optional<std::string> ScriptedFileDialogs::choose(const FileDialogRequest& request) {
    asked.push_back(request);
    if (answers.empty()) return std::nullopt;
    auto a = answers.front();
    answers.pop_front();
    return a;
}

namespace {
// %g keeps six significant digits and drops trailing zeros: 12.0 gives "12", 1234567 gives
// "1.23457e+06".
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string colorText(Color c) { return "rgb(" + num(c.r) + "," + num(c.g) + "," + num(c.b) + ")"; }

const char* fillText(FillStyle f) {
    switch (f) {
    case FillStyle::Solid: return "solid";
    case FillStyle::Transparent: return "transparent";
    case FillStyle::UpwardDiagonal: return "upward diagonal";
    }
    return "?";
}

DrawCall makeCall(DrawCall::Kind kind, std::vector<double> args, const SurfaceState& state) {
    DrawCall c;
    c.kind = kind;
    c.args = std::move(args);
    c.state = state;
    return c;
}

} // namespace

std::string DrawCall::describe() const {
    // A call with too few arguments shows "?" in their place instead of reading past the end.
    auto at = [this](std::size_t i) { return i < args.size() ? num(args[i]) : std::string("?"); };
    std::string s;
    switch (kind) {
    case Line: s = "line " + at(0) + "," + at(1) + " to " + at(2) + "," + at(3); break;
    case Box: s = std::string(filled ? "filled box " : "box ") + at(0) + "," + at(1) + " to " + at(2) + "," + at(3); break;
    case Circle:
        s = "circle at " + at(0) + "," + at(1) + " radius " + at(2);
        if (parts.angles) s += " from " + num(parts.start) + " to " + num(parts.end);
        if (parts.aspect) s += " aspect " + num(*parts.aspect);
        break;
    case Text:
        // Text, clear and picture return from here, so the colour and fill endings below apply
        // only to lines, boxes and circles.
        return "text at " + at(0) + "," + at(1) + " in " + state.fontName + " " + num(state.fontSize) +
               (state.fontBold ? " bold" : "") + ": " + text;
    case Clear: return "clear";
    case Picture: return "picture " + text + " at " + at(0) + "," + at(1) + " size " + at(2) + "," + at(3);
    }
    if (color) s += " in " + colorText(*color);
    if (kind == Box || kind == Circle) s += std::string(" fill ") + fillText(state.fillStyle) + " " + colorText(state.fill);
    return s;
}

// Twips: 0.6 em times 20 is 12 per point, so 5 characters at 10 points measure 600. size() counts
// bytes, so a multi-byte UTF-8 character counts more than once.
double fixedTextWidth(const std::string& text, double points) { return static_cast<double>(text.size()) * points * 12.0; }
double fixedTextHeight(double points) { return points * 24.0; }

void RecordingCanvas::line(double x1, double y1, double x2, double y2, std::optional<Color> color) {
    DrawCall c = makeCall(DrawCall::Line, {x1, y1, x2, y2}, state_);
    c.color = color;
    calls.push_back(std::move(c));
    // The end point becomes the current position only after the call has copied the state.
    state_.x = x2;
    state_.y = y2;
}

void RecordingCanvas::box(double x1, double y1, double x2, double y2, std::optional<Color> color, bool filled) {
    DrawCall c = makeCall(DrawCall::Box, {x1, y1, x2, y2}, state_);
    c.color = color;
    c.filled = filled;
    calls.push_back(std::move(c));
    state_.x = x2;
    state_.y = y2;
}

void RecordingCanvas::circle(double x, double y, double radius, const CircleParts& parts) {
    DrawCall c = makeCall(DrawCall::Circle, {x, y, radius}, state_);
    c.parts = parts;
    c.color = parts.color;
    calls.push_back(std::move(c));
    state_.x = x;
    state_.y = y;
}

void RecordingCanvas::text(double x, double y, const std::string& text) {
    DrawCall c = makeCall(DrawCall::Text, {x, y}, state_);
    c.text = text;
    calls.push_back(std::move(c));
}

void RecordingCanvas::clear() {
    // Clearing is logged as one more call; the earlier ones stay in the list.
    calls.push_back(makeCall(DrawCall::Clear, {}, state_));
    state_.x = state_.y = 0;
}

bool RecordingCanvas::saveBitmap(const std::string& path) const {
    // No file is written; only the path is kept, and saving succeeds every time.
    savedBitmaps.push_back(path);
    return true;
}

std::vector<DrawCall> RecordingCanvas::of(DrawCall::Kind kind) const {
    std::vector<DrawCall> out;
    for (const auto& c : calls)
        if (c.kind == kind) out.push_back(c);
    return out;
}

void RecordingPrinter::step() {
    // The number is taken before the throw, so a failing operation is counted as well. With failAt
    // 2 the third operation fails and later ones go through again.
    long n = operations++;
    if (failAt >= 0 && n == failAt) throw PrinterError("the printer failed");
}

// Begins the document and page on demand, so nothing exists until something is output. The
// returned reference lasts only until another page or document is added, as that may move the
// vectors' contents.
RecordedPage& RecordingPrinter::page() {
    if (!open_) {
        documents.emplace_back();
        open_ = true;
        pageOpen_ = false;
    }
    auto& doc = documents.back();
    // Refreshed at each call, so the document ends up with the scale and colour mode of its latest
    // output.
    doc.scale = userScale();
    doc.monochrome = monochrome();
    if (!pageOpen_) {
        doc.pages.emplace_back();
        // Fixed when the page begins; a later change of orientation shows from the next page on.
        doc.pages.back().orientation = orientation_;
        pageOpen_ = true;
        state_.x = state_.y = 0;
    }
    return doc.pages.back();
}

void RecordingPrinter::record(DrawCall call) {
    RecordedPage& p = page();
    // The description must be made first, because the next line moves the call away.
    p.drawing.push_back(call.describe());
    p.calls.push_back(std::move(call));
}

void RecordingPrinter::drawImage(const Image& image, double left, double top, double width, double height) {
    step();
    // An empty image has already counted as an operation, but it begins no page and leaves no
    // entry.
    if (image.empty()) return;
    DrawCall c = makeCall(DrawCall::Picture, {left, top, width, height}, state_);
    c.text = std::to_string(image.width) + " x " + std::to_string(image.height);
    RecordedPage& p = page();
    // Where it lands on the page, in twips.
    p.pictures.push_back({image.width, image.height, pageX(left), pageY(top), width * unitX(), height * unitY()});
    // The log keeps the caller's own units, while the picture entry above holds the converted
    // ones.
    p.drawing.push_back("image " + num(image.width) + " x " + num(image.height) + " at " + num(left) + "," +
                        num(top) + " size " + num(width) + "," + num(height));
    p.calls.push_back(std::move(c));
}

void RecordingPrinter::setOrientation(Orientation o) {
    step();
    orientation_ = o;
}

std::string RecordingPrinter::familyFor(const std::string& name) const {
    if (families.empty() || std::find(families.begin(), families.end(), name) != families.end()) return name;
    return standInFamily;
}

std::vector<double> RecordingPrinter::fontSizes() const {
    if (!availableSizes.empty()) {
        std::vector<double> sizes = availableSizes;
        std::sort(sizes.begin(), sizes.end());
        return sizes;
    }
    std::vector<double> sizes;
    for (int s = 1; s <= 72; ++s) sizes.push_back(s);
    return sizes;
}

double RecordingPrinter::nearestFontSize(double points) {
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(points > 0)) throw PrinterError("invalid font size");
    double best = points;
    if (!availableSizes.empty()) {
        best = availableSizes.front();
        // The strict comparison leaves a tie with the size listed first: with 10 and 12 available,
        // 11 becomes 10.
        for (double s : availableSizes)
            if (std::fabs(s - points) < std::fabs(best - points)) best = s;
    }
    return best;
}

void RecordingPrinter::printLine(const std::string& text) {
    step();
    RecordedPage* p = &page();
    // A line that would pass the bottom goes to a new page. At 12 points a line is 288 twips, so
    // without a scale 50 lines fill the 14400 exactly and the 51st moves on. The y > 0 test lets a
    // line taller than the page print at the top instead of leaving an empty page before it.
    if (state_.y > 0 && pageY(state_.y + lineHeight()) > pageHeight()) {
        pageOpen_ = false;
        // Fetched again because the old pointer refers to the full page; beginning the new one
        // also sets the position to 0.
        p = &page();
    }
    p->lines.push_back(text);
    p->drawing.push_back("line of text at " + num(state_.x) + "," + num(state_.y) + " in " + state_.fontName + " " +
                         num(state_.fontSize) + (state_.fontBold ? " bold" : "") + ": " + text);
    state_.x = 0;
    state_.y += lineHeight();
}

void RecordingPrinter::text(double x, double y, const std::string& text) {
    step();
    DrawCall c = makeCall(DrawCall::Text, {x, y}, state_);
    c.text = text;
    record(std::move(c));
}

void RecordingPrinter::line(double x1, double y1, double x2, double y2, std::optional<Color> color) {
    step();
    DrawCall c = makeCall(DrawCall::Line, {x1, y1, x2, y2}, state_);
    c.color = color;
    record(std::move(c));
    // Set after record(), since a page begun in there resets the position to 0.
    state_.x = x2;
    state_.y = y2;
}

void RecordingPrinter::box(double x1, double y1, double x2, double y2, std::optional<Color> color, bool filled) {
    step();
    DrawCall c = makeCall(DrawCall::Box, {x1, y1, x2, y2}, state_);
    c.color = color;
    c.filled = filled;
    record(std::move(c));
    state_.x = x2;
    state_.y = y2;
}

void RecordingPrinter::circle(double x, double y, double radius, const CircleParts& parts) {
    step();
    DrawCall c = makeCall(DrawCall::Circle, {x, y, radius}, state_);
    c.parts = parts;
    c.color = parts.color;
    record(std::move(c));
    state_.x = x;
    state_.y = y;
}


void RecordingPrinter::newPage() {
    step();
    page(); // a page break on an empty document still gives its first page
    // Only closes the page; the next output begins another, so a final break adds no blank page.
    // Two breaks in a row do leave one, because the second begins a page of its own.
    pageOpen_ = false;
}

void RecordingPrinter::endDoc() {
    // A failure here leaves the document open, so killDoc() can still close it.
    step();
    endScale();
    if (!open_) return; // nothing was printed: no document
    documents.back().ended = true;
    open_ = pageOpen_ = false;
}

// Calls no step() of its own, and marks the document as killed while keeping its recorded pages.
void RecordingPrinter::killDoc() {
    endScale();
    if (!open_) return;
    documents.back().killed = true;
    open_ = pageOpen_ = false;
}

} // namespace tarven::platform
