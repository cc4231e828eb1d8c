// What the calculation shows on the main window: the "Update" button that
// starts and stops a run, the progress label and bar, the compound label, the
// drawing sheet and the waste grid. The main window implements it; batch
// modes and tests use the recording one, which keeps every change in order.
#pragma once

#include <string>
#include <vector>

namespace tarven {

class CalcWindow {
public:
    virtual ~CalcWindow() = default;

    // The "Update" button (Command5): caption and tooltip.
    virtual std::string updatecaption() const = 0;
    virtual void setupdatecaption(const std::string& caption) = 0;
    virtual void setupdatetooltip(const std::string& tooltip) = 0;

    // The progress display: the step text (Label9) and the bar (Label22).
    virtual void setprogresstext(const std::string& text) = 0;
    // Shows both, the label at 0.35 of the sheet's width and 0.4 of its
    // height, the bar 50 twips right of and 200 twips below it; the bar keeps
    // its width.
    virtual void showprogressdisplay() = 0;
    virtual void setprogresswidth(double twips) = 0;
    virtual void hideprogressdisplay() = 0;

    // The compound label (Label3): setting it, and what it reads.
    virtual void setcompoundcaption(const std::string& name) = 0;
    virtual std::string compoundlabel() const = 0;
    // Clears the drawing sheet (Picture1).
    virtual void clearsheet() = 0;
    // Redraws every unit of the current sheet with its readout.
    virtual void displayupdate() = 0;
    // Writes waste k into its column of the waste grid.
    virtual void showwaste(int k) = 0;
};

// The captions and tooltips of the "Update" button.
namespace updatebutton {
inline constexpr const char* idle = "Update";
inline constexpr const char* idleTip = "Click on this button to update your calculations for the selected compound.";
inline constexpr const char* running = "Stop Running [ESC]";
inline constexpr const char* runningTip = "click to exit the calculation procedure";
inline constexpr const char* stopping = "Please Wait...";
inline constexpr const char* stoppingTip = "Exiting calculation process please wait";
} // namespace updatebutton

// Keeps the state and logs every change as a line ("caption:Update",
// "text:waste flows", "width:600", "show", "hide", "compound:...", "clear",
// "display", "waste:3"); `log` is public so that tests can add their own
// lines between the window's.
class RecordingCalcWindow : public CalcWindow {
public:
    std::string caption = updatebutton::idle;
    std::string tooltip = updatebutton::idleTip;
    std::string progresstext = "please wait";
    double progresswidth = 0;
    bool progressvisible = false;
    std::string compoundcaption;
    std::vector<std::string> log;

    std::string updatecaption() const override { return caption; }
    void setupdatecaption(const std::string& c) override;
    void setupdatetooltip(const std::string& t) override;
    void setprogresstext(const std::string& t) override;
    void showprogressdisplay() override;
    void setprogresswidth(double twips) override;
    void hideprogressdisplay() override;
    void setcompoundcaption(const std::string& name) override;
    std::string compoundlabel() const override { return compoundcaption; }
    void clearsheet() override;
    void displayupdate() override;
    void showwaste(int k) override;
};

} // namespace tarven
