// The material-balance diagram of one unit: a drawing of a line with a drop
// entering it, and eleven boxes around it with the flows, loads, mole
// fractions and emissions the last calculation stored. "Material balance"
// opens the unit's detailed report; "Print" prints the window as it shows;
// "Close" closes it. Its title names the unit and the compound.
// The drawing grows as a whole until each box shows its text whole.
#pragma once

#include "reports/summaries/frame.h"
#include "session/session.h"

#include <QPointer>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

namespace tarven::platform {
class Printer;
}

namespace tarven::reports::ui {

class Form1 : public QWidget {
public:
    // The window over the run's state; `printer` prints its picture. It
    // shows figures of the project open: once another takes its place
    // (Session::projectreplaced) it closes.
    Form1(ReportContext context, platform::Printer& printer, QWidget* parent = nullptr);

    // Fills the window for the unit selected on the sheet. False for a vent
    // link, which has no diagram.
    bool load();
    // The unit the window shows.
    int unit() const { return unit_; }

    QLabel* box(int i) const { return boxes_[i]; }
    // Where and why the compound's calculation stopped, shown in place of
    // the drawing; hidden while there are figures.
    QLabel* stopnote() const { return stopnote_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The boxes, the outline, the lines and the buttons at their places
    // stretched `across` times and `down` times, and the window at that size.
    void place(double across, double down);
    bool textsfit() const;
    void fittexts();
    void materialbalance();
    void print();

    ReportContext context_;
    platform::Printer& printer_;
    int unit_ = 0;
    QLabel* boxes_[11] = {};
    QLabel* stopnote_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* command3_ = nullptr; // Close
    ProjectReplaced::Handle listening_; // to Session::projectreplaced
    bool replaced_ = false;           // the project shown is no longer open
    QFrame* shape_ = nullptr;
    double across_ = 1, down_ = 1;
};

// The pop-up's press: the diagram of the selected unit, in the one window
// (created when none is open, else filled again and brought forward). For
// a vent link no window shows, and an open one closes.
Form1* showbalancediagram(ReportContext context, platform::Printer& printer, QPointer<Form1>& window,
                          QWidget* parent = nullptr);

} // namespace tarven::reports::ui
