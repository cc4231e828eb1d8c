// The main window "Wastewater Collection and Treatment Units": the drawing
// canvas, the unit-type, waste and project-compound lists, the buttons beside
// and below the canvas, the sheet tabs and the menus. Controls carry their
// control names as Qt object names; the members of a control array share the
// name and carry their index in the property "index".
#pragma once

#include "engine/calcwindow.h"
#include "session/session.h"

#include <QImage>
#include <QMainWindow>
#include <QWidget>

#include <array>
#include <functional>
#include <string>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollBar;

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

// The main window is also what the calculation shows its progress on: the
// session's calculation window while it lives.
class frmcolls : public QMainWindow, public CalcWindow {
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
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void applyMenuStates();
    void drawStartScreen();
    void end();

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
};

} // namespace tarven::app
