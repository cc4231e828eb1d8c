// The main window "Wastewater Collection and Treatment Units": the drawing
// canvas, the unit-type, waste and project-compound lists, the buttons beside
// and below the canvas, the sheet tabs and the menus. Controls carry their
// control names as Qt object names; the members of a control array share the
// name and carry their index in the property "index".
#pragma once

#include "app/calcrecords.h"
#include "app/ui/qtlist.h"
#include "core/reportoutput.h"
#include "engine/calcwindow.h"
#include "session/mainview.h"
#include "estimation/estimationchain.h"
#include "platform/qt/qtcanvas.h"
#include "platform/qt/twips.h"
#include "session/session.h"
#include "sheet/drawing.h"
#include "sheet/commands.h"
#include "sheet/hittest.h"
#include "sheet/mouse.h"
#include "sheet/readout.h"
#include "sheet/sheet.h"
#include "sheet/ui/rangeframe.h"
#include "sheet/ui/sheetmapframe.h"
#include "sheet/ui/unitpopup.h"
#include "sheet/unitranges.h"
#include "unitinput/propsheets.h"
#include "unitinput/ui/commentbox.h"
#include "unitinput/ui/frmairstrip.h"
#include "unitinput/ui/frmcondenser.h"
#include "unitinput/ui/frmdefau.h"
#include "unitinput/ui/frmproperty.h"
#include "unitinput/ui/frmstripper.h"
#include "analysis/ui/frmdiff.h"
#include "analysis/ui/frmoptzp.h"
#include "guidance/ui/frmwalk.h"

// The meta-object compiler does not read C++20 concepts.
#ifndef Q_MOC_RUN
#include "reports/summaries/ui/windowreporthost.h"
#include "reports/unitbalance/ui/form1.h"
#endif

#include <QCursor>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
namespace tarven::guidance::ui {
class FrmWiz;
}

namespace tarven::app {

// The drawing canvas: an image that keeps what is drawn on it until it is
// cleared, shown at the widget's size, and over it a picture (the start
// screen) until it is removed. Its surface draws into the image in twips.
class SheetCanvas : public QWidget {
    Q_OBJECT
public:
    explicit SheetCanvas(QWidget* parent = nullptr);
    QImage& image() { return image_; }
    const QImage& image() const { return image_; }
    // The picture layer: transparent where it shows the drawing.
    QImage& picture() { return picture_; }
    bool pictureShown() const { return pictureShown_; }
    void showPicture(bool shown);
    platform::QtImageCanvas& surface() { return surface_; }
    // Told of every pointer movement, press and release over the canvas, at
    // its pixel position.
    std::function<void(QPointF)> pointerMoved;
    std::function<void(QPointF, Qt::MouseButton)> pointerPressed;
    std::function<void(QPointF)> pointerReleased;
    // The canvas's extent in twips, mapped to pixels by the scale.
    void setExtent(double widthTwips, double heightTwips, const platform::TwipScale& scale);
    double widthTwips() const { return surface_.width(); }
    double heightTwips() const { return surface_.height(); }
    void clear();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A double-click is one click: its second press is no press of its own.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage image_;
    QImage picture_;
    bool pictureShown_ = false;
    platform::QtImageCanvas surface_;
};

// The main window is also what the calculation shows its progress on, and
// what the project commands show the project on: the session's calculation
// window and main view while it lives.
class frmcolls : public QMainWindow,
                 public CalcWindow,
                 public MainView,
                 private sheet::SheetWindow,
                 private sheet::EditorWindow {
    Q_OBJECT
public:
    explicit frmcolls(Session& session, QWidget* parent = nullptr);
    ~frmcolls() override;

    // "Update" (Command5): runs the selected compound, or stops the run in progress.
    void totalcalculate();

    // The pointer on the canvas at (x, y) twips, for every press, move and
    // release: the hit test, the pointer's shape, the readout label and the
    // pop-up's prompts. x and y come back clamped or snapped; status changes
    // when the test sets one (empty: none given).
    void LOOKMOUSE(float& x, float& y, std::optional<int>& status);
    // The mouse editing of the sheet, the unit pop-up and the unit-type list.
    sheet::Editor& editor() { return *editor_; }
    // The commands of single units and the diversion editing.
    sheet::UnitCommands& commands() { return *commands_; }

    // CalcWindow
    std::string updatecaption() const override;
    void setupdatecaption(const std::string& caption) override;
    void setupdatetooltip(const std::string& tooltip) override;
    void setprogresstext(const std::string& text) override;
    void showprogressdisplay() override;
    void setprogresswidth(double twips) override;
    void hideprogressdisplay() override;
    void setcompoundcaption(const std::string& name) override;
    std::string compoundlabel() const override;
    void clearsheet() override;
    void displayupdate() override;
    void showwaste(int k) override;

    // MainView (the definitions are in frmcolls_project.cpp)
    void clearscr() override;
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
    std::string editorText() const override;
    void setEditorText(const std::string& text) override;
    void editorCursorToEnd() override;
    void setActiveUnitLabel(const std::string& text) override;
    void showShiftWaste(bool shown) override;
    std::string shiftWasteText() const override;
    void showWasteList(bool shown) override;
    void hideUnitPopup() override;
    // The walk-through is this window's own; the others come from openSubWindow.
    bool openWindow(SubWindow w) override;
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
    // The reports of the View menu, shown in the report window that prints on
    // `printer`: "overall summary", "emission summary II" and "material
    // balance" run on the sums over all compounds, and are left out while
    // there are none (`sums` null). Called once, after construction.
    void addReports(platform::Printer& printer, reports::SystemSums* sums);
    // What the reports ask of this window; null before addReports.
    reports::ui::WindowReportHost* reportHost() const { return reporthost_.get(); }
    // The property window of the "H2S burst" command, once opened.
    unitinput::ui::FrmProperty* propertyWindow() const { return property_; }
    // The property editor of session.window.selectedunit in the dialog's
    // edit scope: the unit's sheet on the property window, or the unit's own
    // window (condenser, air stripper, steam stripper).
    void setwaterspecs();
    // Whether the property sheet on show may give way to another sheet or
    // another project: it may when it holds nothing typed; otherwise the
    // user is asked, and a sheet kept comes forward.
    bool sheetmaygo();
    // The sheet on show followed to the number its unit holds now.
    void followsheet();
    // The property sheet and the unit windows open follow their units to
    // the numbers the unit-range operations gave them, captions and all.
    void followeditors();
    // The material-balance diagram of the selected unit (the pop-up's
    // press); false before the reports are added.
    bool showBalanceDiagram();
    // The parameter database editor (Units menu "Edit default data base"),
    // once opened; the unit comment box and its opener, which the unit
    // pop-up's "Comments" button calls.
    unitinput::ui::FrmDefau* defaultEditor() const { return defau_; }
    unitinput::ui::CommentBox* commentBox() const { return richtextbox1_; }
    void openComments();
    // True once the window has been closed for good.
    bool ended() const { return ended_; }
    // "Walk through": the new-project question, then the walk-through window
    // (frmcolls_walk.cpp); the window, once opened.
    void cmdwalk();
    guidance::ui::FrmWalk* walkWindow() const { return walk_; }

    SheetCanvas* canvas() const { return picture1_; }
    sheet::SheetDrawing& drawing() { return *drawing_; }
    // The sheets: redraw, tabs, titles and the start screen.
    sheet::Sheet& sheet() { return *sheet_; }
    // The printer the flowsheet is drawn on while toprinter is 1.0.
    void setPrinter(platform::Printer* printer) { drawing_->printer = printer; }
    // The range dialog Frame2 over the canvas and its logic.
    sheet::RangeDialog& rangeDialog() { return *rangedialog_; }
    // Pixels per twip of this window's layout, and the layout scale that
    // gives it on a screen (available size in pixels, dots per inch).
    const platform::TwipScale& scale() const { return scale_; }
    static double layoutScaleFor(double availableWidth, double availableHeight, double dpi);
    // The window's extent in twips when not maximised: its client area and
    // an allowance for the menu bar.
    static double windowWidthTwips();
    static double windowHeightTwips();
    // The rectangle a button's caption is wrapped and centred in.
    static QRect captionRect(const QWidget* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showwalk();
    QPointer<guidance::ui::FrmWalk> walk_;

    void buildControls();
    void buildMenus();
    void applyMenuStates();
    void drawStartScreen();
    void end();
    // The project's controls and menus: the waste grid and its editing
    // controls, the timer, the file, waste and backup commands.
    void buildProjectControls(QWidget* central);
    void buildProjectMenus();
    // The commands over the compound database and the recovery fractions.
    void addDatabaseTools();
    void applyScale();
    void centreOnScreen();
    void place(QWidget* w, double left, double top, double width, double height);
    // What the sheet's procedures ask of the window.
    double textWidth(const std::string& text) const override;
    void setTab(int index, const sheet::SheetTab& tab) override;
    void removeStartScreen() override;
    void showEditingControls() override;
    void showActiveTypeBox(const sheet::ActiveTypeCaptions& captions) override;
    void setTitleText(const std::string& text) override;
    void hideTypeList() override;
    void hideReadout() override;
    void viewunitreport(int unit) override;
    void moveLeft(QWidget* w, double left);
    void moveTop(QWidget* w, double top);

    // The range dialog, the unit-range commands and the flowsheet's printing
    // and pictures (frmcolls_ranges.cpp).
    void buildRangeMenus(QWidget* central, QMenu* file, QMenu* units, QMenu* view);
    std::unique_ptr<sheet::RangeDialog> rangedialog_;
    sheet::RangeFrame* frame2_ = nullptr;

    // The pointer, the display modes and the readout label.
    void buildReadoutLabel(QWidget* central);
    void buildDisplayModeMenu(QMenu* display);
    QCursor cursorFor(sheet::PointerShape shape) const;
    // The readout gives way to the dialogs and windows that open over the
    // sheet: it goes when one opens, and stands under those open over the
    // canvas when it shows again.
    void coverReadout();
    std::vector<QWidget*> oversheet_;
    QObject* readoutcover_ = nullptr; // gone before the controls it hides
    // The mouse editing: the pop-up, the canvas's and the list's events; the
    // menu items of the display switches, the unit records and the help notes.
    void buildEditor();
    void buildEditorMenus();
    // What the editor asks of the window.
    bool startScreenShown() const override;
    void setPointer(const sheet::PointerState& pointer) override;
    void showReadout(const sheet::ReadoutLabel& label) override;
    bool popupVisible() const override;
    void showPopup(const sheet::PopupFrame& frame) override;
    void setDivertButton(int index, const std::string& caption) override;
    void restoreDivertButtons() override;
    void showDiversionLookup(const std::string& command9caption) override;
    void setLatLong(const std::string& text, bool shown) override;
    void hideActiveTypeBox() override;
    void showTypeList() override;
    void showNumberPrompt(const std::string& caption) override;
    void hideNumberPrompt() override;
    std::string numberPromptText() const override;
    void setDiversionCommand(const std::string& caption, bool shown) override;
    void setScrollValue(int value) override;
    void setBottomButton(int index, const std::string& caption, bool shown) override;
    void hidePropertyWindow() override;
    bool propertySheetOf(int n) const override;
    void hideActiveUnitLabel() override;
    // The unit commands' buttons.
    void buildCommands();

    // The "UNIFAC biorate correlation" item of the Waste menu, as the
    // estimation chain reads it while the window lives.
    struct BiorateItem : BiorateCorrelationItem {
        QAction* action = nullptr;
        bool checked() const override;
    };

    // The H2S burst sheet belongs to no unit: OK keeps its rows in the
    // dialog's state and stores nothing.
    struct NoSheetStore : unitinput::SheetStore {
        void storesheet(const unitinput::SheetOwner&, int) override {}
    };

    Session& session_;
    BiorateItem biorateitem_;
    NoSheetStore burststore_;
    // The property window stores through the store of the sheet it shows.
    struct RoutedSheetStore : unitinput::SheetStore {
        unitinput::SheetStore* target = nullptr;
        void storesheet(const unitinput::SheetOwner& owner, int rows) override {
            if (target) target->storesheet(owner, rows);
        }
        std::optional<Refusal> refusal(const unitinput::SheetOwner& owner, int rows) override {
            return target ? target->refusal(owner, rows) : std::nullopt;
        }
        std::string place(const unitinput::SheetOwner& owner) override {
            return target ? target->place(owner) : std::string();
        }
    };
    RoutedSheetStore routedstore_;
    unitinput::SessionSheetStore sheetstore_{session_};
    unitinput::ui::FrmProperty* propertydialog(unitinput::SheetStore& store);
    // The unit windows, and the printer their "Print form" prints on.
    QPointer<unitinput::ui::FrmCondenser> condenser_;
    QPointer<unitinput::ui::FrmAirStrip> airstrip_;
    QPointer<unitinput::ui::FrmStripper> stripper_;
    platform::Printer* formprinter_ = nullptr;
    QPointer<unitinput::ui::FrmProperty> property_;
    QPointer<analysis::ui::FrmOptzp> optimize_; // "optimize"
    QPointer<analysis::ui::FrmDiff> dispersion_; // "tank dispersion"
    void addParamTools(); // the editor's menu item and the comment box
    QPointer<unitinput::ui::FrmDefau> defau_;
    unitinput::ui::CommentBox* richtextbox1_ = nullptr;
    ReportPrintSettings reportsettings_;
    std::unique_ptr<reports::ui::WindowReportHost> reporthost_;
    reports::SystemSums* reportsums_ = nullptr;
    QPointer<reports::ui::Form1> form1_;
    CalcBalanceRecords balancerecords_{session_};
    bool ended_ = false;
    bool endingNow_ = false; // "Return": close without the prompt

    platform::TwipScale scale_;
    double layoutScale_ = 1;
    SheetCanvas* picture1_ = nullptr;
    std::unique_ptr<sheet::SheetDrawing> drawing_;
    std::unique_ptr<sheet::Sheet> sheet_;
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
    // Their design captions (no button 5).
    static constexpr std::array<const char*, 7> command8captions{
        "Divert from unit", "Divert to waste", "connect unit", "Straighten", "Delete Line", nullptr, "view"};
    QLabel* label23_ = nullptr;
    QLabel* label10_ = nullptr;
    QLabel* label8_ = nullptr;
    QLabel* label3_ = nullptr;
    QLabel* label5_ = nullptr;
    QLabel* label9_ = nullptr;  // progress step text
    QLabel* label22_ = nullptr; // progress bar
    QScrollBar* hscroll1_ = nullptr;
    QFrame* shape1_ = nullptr;
    QLineEdit* text10_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QLabel* label2_ = nullptr; // the active-unit box Label2(0): empty until a unit's pop-up fills it
    sheet::SheetMapFrame* frame3_ = nullptr;
    std::array<QLabel*, 8> label6_{}; // the sheet tabs and the hidden scratch tab

    // The waste grid and its editing controls.
    platform::QtGrid* grid1_ = nullptr;
    QLineEdit* text2_ = nullptr;        // the cell editor
    QPushButton* command6_ = nullptr;   // "Return from waste edit"
    QPushButton* command25_ = nullptr;  // "HELP"
    QPushButton* command18_ = nullptr;  // "Delete the compound"
    QPushButton* command19_ = nullptr;  // "Insert row "
    QPushButton* command28_ = nullptr;  // "Shift waste"
    QLabel* label2waste_ = nullptr;     // Label2(1): the active waste
    QLabel* label21_ = nullptr;         // "shift waste to waste"
    QLineEdit* text9_ = nullptr;        // the new waste number
    QTimer* timer1_ = nullptr;          // the backup timer, 10 seconds
    std::array<QAction*, 10> cmdlastfile_{};
    std::unique_ptr<QtListControl> list2control_;
    std::unique_ptr<QtListControl> list3control_;

    // The canvas's custom pointer picture (move mode), and the readout label
    // over the canvas.
    sheet::PointerShape canvaspicture_ = sheet::PointerShape::DrawCursor;
    QLabel* label1_ = nullptr;
    // The mouse editing and the unit pop-up over the canvas.
    std::unique_ptr<sheet::Editor> editor_;
    sheet::UnitPopup* frame1_ = nullptr;
    QPointer<guidance::ui::FrmWiz> usernote_; // the note window of "User notes"
    std::unique_ptr<sheet::UnitCommands> commands_;
    // The number prompt of the diversions: its caption, text box and "OK".
    QLabel* label7_ = nullptr;
    QLineEdit* text3_ = nullptr;
    QPushButton* command7_ = nullptr;
};

} // namespace tarven::app
