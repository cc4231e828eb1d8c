// What the reports ask of the main window beyond what the calculation shows
// there: its sheet tabs and redraw, the active-unit and project labels, the
// project compound list, the mouse pointer, a turn to repaint, and the report
// window. The main window implements it; batch runs and tests use the
// recording one.
#pragma once

#include <string>
#include <vector>

namespace tarven {
class Session;
}

namespace tarven::reports {

class ReportHost {
public:
    virtual ~ReportHost() = default;

    // A click on sheet tab `index` (Label6): makes sheet index + 1 current,
    // clears and redraws it.
    virtual void showsheet(int index) = 0;
    // Redraws every unit of the current sheet with its readout.
    virtual void displayupdate() = 0;
    // The caption of the active-unit label (Label2, index 0): the unit's
    // number, empty before any unit was chosen.
    virtual std::string activeunitcaption() const = 0;
    // The caption of the project label (Label8).
    virtual std::string projectcaption() const = 0;
    // The project compound list (List3): its entry count, the selected entry
    // (from 0; -1 for none), selecting an entry, and its click handler, which
    // makes the selected entry the current compound.
    virtual int compoundlistcount() const = 0;
    virtual int compoundlistindex() const = 0;
    virtual void setcompoundlistindex(int index) = 0;
    virtual void compoundlistclick() = 0;
    // The mouse pointer: the hourglass while busy, else the arrow.
    virtual void setbusypointer(bool busy) = 0;
    // Gives the window a turn to repaint.
    virtual void repaint() = 0;
    // Shows the report window without blocking the main window.
    virtual void showreport() = 0;
};

// The number of entries the project compound list has: the last slot 1 to
// 100 that holds a compound (a database number or a name); blank slots before
// it are entries too.
int projectcompoundcount(const Session& session);

// Makes project compound `position` (from 1) the current compound: the list
// position, the compound record and the main window's compound caption.
void selectlistcompound(Session& session, int position);

// Keeps the labels and the list selection that tests and batch runs set and
// logs every request in order ("sheet:0", "display", "select:2", "click",
// "busy:1", "busy:0", "repaint", "show").
class RecordingReportHost : public ReportHost {
public:
    explicit RecordingReportHost(Session& session) : session_(session) {}

    std::string activeunit;                      // Label2(0)
    std::string project = "no project selected...."; // Label8
    // The entry count; below 0 it follows the project's compounds.
    int compoundcount = -1;
    int listindex = -1;
    std::vector<std::string> log;

    void showsheet(int index) override;
    void displayupdate() override;
    std::string activeunitcaption() const override { return activeunit; }
    std::string projectcaption() const override { return project; }
    int compoundlistcount() const override;
    int compoundlistindex() const override { return listindex; }
    void setcompoundlistindex(int index) override;
    void compoundlistclick() override;
    void setbusypointer(bool busy) override;
    void repaint() override;
    void showreport() override;

    // The number of entries of `request` in the log.
    long count(const std::string& request) const;

private:
    Session& session_;
};

} // namespace tarven::reports
