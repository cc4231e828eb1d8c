// The main window "Wastewater Collection and Treatment Units": the drawing
// canvas, the unit-type, waste and project-compound lists, the buttons beside
// and below the canvas, the sheet tabs and the menus. Controls carry their
// control names as Qt object names; the members of a control array share the
// name and carry their index in the property "index".
#pragma once

#include "app/ui/qtlist.h"
#include "engine/calcwindow.h"
#include "session/mainview.h"
#include "session/session.h"

#include <QImage>
#include <QMainWindow>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollBar;
class QTimer;

namespace tarven::platform {
class QtGrid;
}

namespace tarven::app {

// The drawing canvas: an image that keeps what is drawn on it until it is
// cleared, shown at the widget's size.
class SheetCanvas : public QWidget {
    Q_OBJECT
public:
    explicit SheetCanvas(QWidget* parent = nullptr);
    QImage& image() { return image_; }
    const QImage& image() const { return image_; }
    void clear();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage image_;
};

// The main window is also what the calculation shows its progress on, and
// what the project commands show the project on: the session's calculation
// window and main view while it lives.
class frmcolls : public QMainWindow, public CalcWindow, public MainView {
    Q_OBJECT
public:
    explicit frmcolls(Session& session, QWidget* parent = nullptr);
    ~frmcolls() override;

    // "Update" (Command5): runs the selected compound, or stops the run in progress.
    void totalcalculate();

    // CalcWindow
    std::string updatecaption() const override;
    void setupdatecaption(const std::string& caption) override;
    void setupdatetooltip(const std::string& tooltip) override;
    void setprogresstext(const std::string& text) override;
    void showprogressdisplay() override;
    void setprogresswidth(double twips) override;
    void hideprogressdisplay() override;
    void setcompoundcaption(const std::string& name) override;
    void clearsheet() override;
    void displayupdate() override;
    void showwaste(int k) override;

    // MainView (the definitions are in frmcolls_project.cpp)
    void showLoadingNotice() override;
    void defaultunit() override;
    void highlight() override;
    void showSheet(int index) override;
    void setSheetTitle(const std::string& text) override;
    void setProjectCaption(const std::string& text) override;
    void setDrawModeCaption(const std::string& text) override;
    void setActiveWasteLabel(const std::string& text) override;
    void hideDiversionControls() override;
    void setUndoVisible(bool shown) override;
    void setUndoCaption(const std::string& text) override;
    void setUndoToolTip(const std::string& text) override;
    void setTimerRunning(bool running) override;
    void setMenuChecked(MenuCheck item, bool checked) override;
    void setRecentCaption(int index, const std::string& text) override;
    int windowState() const override;
    void setWindowState(int state) override;
    ListControl& list3() override { return *list3control_; }
    ListControl& list2() override { return *list2control_; }
    platform::GridControl& grid() override;
    void showWasteEditing(WasteEditControls which) override;
    void hideWasteEditing() override;
    void showWasteList(bool shown) override;
    void hideUnitPopup() override;
    bool openWindow(SubWindow w) override { return openSubWindow && openSubWindow(w); }
    bool shownote(const std::string& topic) override { return openNote && openNote(topic); }
    void setBusy(bool busy) override;

    // Open the windows of other parts of the program; unset, or false: the
    // window is not in this build.
    std::function<bool(SubWindow)> openSubWindow;
    std::function<bool(const std::string&)> openNote;

    // The save command of the close prompt: true when the project was saved,
    // false when the user cancelled or the save failed (the window then stays).
    // Unset, a save counts as failed.
    std::function<bool()> saveProject;
    // Ends the program (the window has been closed).
    std::function<void()> endProgram;
    // Runs a command-line mode other than waiting for the user ("$" loads a
    // project; the others are unattended). Unset: the mode is reported as not
    // available and the program ends.
    std::function<void(CommandMode)> runMode;

    // The load handler: menus, parameter database, unit-type list, start
    // screen and the command line. Returns the mode it dispatched to.
    CommandMode load();
    // "Return": asks, then ends the program without the close prompt.
    void cmdreturn();
    // Lays out the controls for the window's state (the resize handler).
    void layoutControls();
    // True once the window has been closed for good.
    bool ended() const { return ended_; }

    SheetCanvas* canvas() const { return picture1_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void applyMenuStates();
    void drawStartScreen();
    void end();
    // The project's controls and menus: the waste grid and its editing
    // controls, the timer, the file, waste and backup commands.
    void buildProjectControls(QWidget* central);
    void buildProjectMenus();

    Session& session_;
    bool ended_ = false;
    bool endingNow_ = false; // "Return": close without the prompt

    SheetCanvas* picture1_ = nullptr;
    QListWidget* list1_ = nullptr;
    QListWidget* list2_ = nullptr;
    QListWidget* list3_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command3_ = nullptr;
    QPushButton* command5_ = nullptr;
    QPushButton* command16_ = nullptr;
    QPushButton* command9_ = nullptr;
    QPushButton* command20_ = nullptr;
    std::array<QPushButton*, 7> command8_{};
    QLabel* label23_ = nullptr;
    QLabel* label10_ = nullptr;
    QLabel* label8_ = nullptr;
    QLabel* label3_ = nullptr;
    QLabel* label9_ = nullptr;  // progress step text
    QLabel* label22_ = nullptr; // progress bar
    QScrollBar* hscroll1_ = nullptr;
    QFrame* shape1_ = nullptr;
    QLineEdit* text10_ = nullptr;
    std::array<QLabel*, 7> label6_{};

    // The waste grid and its editing controls.
    platform::QtGrid* grid1_ = nullptr;
    QLineEdit* text2_ = nullptr;        // the cell editor
    QPushButton* command6_ = nullptr;   // "Return from waste edit"
    QPushButton* command25_ = nullptr;  // "HELP"
    QPushButton* command18_ = nullptr;  // "Delete the compound"
    QPushButton* command19_ = nullptr;  // "Insert row "
    QPushButton* command28_ = nullptr;  // "Shift waste"
    std::array<QLabel*, 2> label2_{};   // (0) the active unit, (1) the active waste
    QTimer* timer1_ = nullptr;          // the backup timer, 10 seconds
    std::array<QAction*, 10> cmdlastfile_{};
    std::unique_ptr<QtListControl> list2control_;
    std::unique_ptr<QtListControl> list3control_;
};

} // namespace tarven::app
