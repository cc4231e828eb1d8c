/*
 * Stores the latest value of each setting and appends a tagged line to one shared log, so the
 * order of calls across different setters can be read back. The three calls at the end change no
 * other state.
 */
#include "engine/calcwindow.h"

#include "core/numtext.h"

namespace tarven {

void RecordingCalcWindow::setupdatecaption(const std::string& c) {
    caption = c;
    log.push_back("caption:" + c);
}
void RecordingCalcWindow::setupdatetooltip(const std::string& t) {
    tooltip = t;
    log.push_back("tooltip:" + t);
}
void RecordingCalcWindow::setprogresstext(const std::string& t) {
    progresstext = t;
    log.push_back("text:" + t);
}
void RecordingCalcWindow::showprogressdisplay() {
    progressvisible = true;
    log.push_back("show");
}
void RecordingCalcWindow::setprogresswidth(double twips) {
    progresswidth = twips;
    std::string t = numtext(twips);
    // Drops the leading blank numtext can put before a number, so the line reads "width:600";
    // progresswidth keeps the number itself.
    if (!t.empty() && t[0] == ' ') t.erase(0, 1);
    log.push_back("width:" + t);
}
void RecordingCalcWindow::hideprogressdisplay() {
    progressvisible = false;
    log.push_back("hide");
}
void RecordingCalcWindow::setcompoundcaption(const std::string& name) {
    compoundcaption = name;
    log.push_back("compound:" + name);
}
void RecordingCalcWindow::clearsheet() { log.push_back("clear"); }
void RecordingCalcWindow::displayupdate() { log.push_back("display"); }
void RecordingCalcWindow::showwaste(int k) { log.push_back("waste:" + std::to_string(k)); }

} // namespace tarven
