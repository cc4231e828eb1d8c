#include "headless.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tarven::platform {

Answer ScriptedMessageBoxes::show(const MessageRequest& request) {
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
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
} // namespace

void RecordingPrinter::step() {
    long n = operations++;
    if (failAt >= 0 && n == failAt) throw PrinterError("the printer failed");
}

RecordedPage& RecordingPrinter::page() {
    if (!open_) {
        documents.emplace_back();
        open_ = true;
        pageOpen_ = false;
    }
    auto& doc = documents.back();
    if (!pageOpen_) {
        doc.pages.emplace_back();
        doc.pages.back().orientation = orientation_;
        pageOpen_ = true;
        x_ = y_ = 0;
    }
    return doc.pages.back();
}

void RecordingPrinter::log(const std::string& what) { page().drawing.push_back(what); }

void RecordingPrinter::setOrientation(Orientation o) {
    step();
    orientation_ = o;
}

void RecordingPrinter::setFontName(const std::string& name) {
    step();
    fontName_ = name;
    spacing_ = 0;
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

void RecordingPrinter::setFontSize(double points) {
    step();
    if (!(points > 0)) throw PrinterError("invalid font size");
    double best = points;
    if (!availableSizes.empty()) {
        best = availableSizes.front();
        for (double s : availableSizes)
            if (std::fabs(s - points) < std::fabs(best - points)) best = s;
    }
    fontSize_ = best;
    spacing_ = 0;
}

void RecordingPrinter::setFontBold(bool bold) {
    step();
    bold_ = bold;
}

void RecordingPrinter::setPosition(double x, double y) {
    step();
    x_ = x;
    y_ = y;
}

void RecordingPrinter::printLine(const std::string& text) {
    step();
    RecordedPage* p = &page();
    if (y_ > 0 && y_ + lineHeight() > pageHeight()) {
        pageOpen_ = false;
        p = &page();
    }
    p->lines.push_back(text);
    p->drawing.push_back("line of text at " + num(x_) + "," + num(y_) + " in " + fontName() + " " + num(fontSize_) +
                         (bold_ ? " bold" : "") + ": " + text);
    x_ = 0;
    y_ += lineHeight();
}

void RecordingPrinter::text(double x, double y, const std::string& text) {
    step();
    log("text at " + num(x) + "," + num(y) + " in " + fontName() + " " + num(fontSize_) + (bold_ ? " bold" : "") +
        ": " + text);
}

void RecordingPrinter::line(double x1, double y1, double x2, double y2) {
    step();
    log("line " + num(x1) + "," + num(y1) + " to " + num(x2) + "," + num(y2));
}

void RecordingPrinter::circle(double x, double y, double radius, double aspect) {
    step();
    log("circle at " + num(x) + "," + num(y) + " radius " + num(radius) + " aspect " + num(aspect));
}

double RecordingPrinter::textWidth(const std::string& text) const {
    return static_cast<double>(text.size()) * fontSize_ * 12.0;
}

void RecordingPrinter::newPage() {
    step();
    page(); // a page break on an empty document still gives its first page
    pageOpen_ = false;
}

void RecordingPrinter::endDoc() {
    step();
    if (!open_) return; // nothing was printed: no document
    documents.back().ended = true;
    open_ = pageOpen_ = false;
}

void RecordingPrinter::killDoc() {
    if (!open_) return;
    documents.back().killed = true;
    open_ = pageOpen_ = false;
}

} // namespace tarven::platform
