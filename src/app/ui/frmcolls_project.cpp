// The main window's side of the project: the waste grid and its editing
// controls, the project compound list and label, the file, waste and backup
// commands of the menus, the backup timer and the Undo button.
#include "app/ui/frmcolls.h"

#include "platform/qt/qtgrid.h"
#include "platform/qt/qtplatform.h"
#include "platform/qt/twips.h"
#include "session/compoundcommands.h"
#include "session/projectcommands.h"
#include "session/wasteediting.h"
#include "session/wastegridediting.h"
#include "session/wasteimports.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

namespace tarven::app {

using platform::toQString;

namespace {

constexpr int kBackupInterval = 10000; // ms: the backup timer's tick
constexpr double kEditorLeft = 150;    // twips, over the canvas
constexpr double kEditorTop = 30;
constexpr double kEditorHeight = 300;
// The grid starts 30 twips below the editor line: 30 + 300 + 30 = 360 twips from the top.
constexpr double kGridTop = kEditorTop + kEditorHeight + 30;
constexpr double kButtonHeight = 375;

// Places buttons side by side from `left`, each at least as wide as its caption.
void placebuttons(const platform::TwipScale& scale, std::initializer_list<QPushButton*> buttons, double left,
                  double top) {
    for (QPushButton* b : buttons) {
        // sizeHint() is in pixels, so it is turned into twips before it is compared with the 800
        // minimum. From left 150, a button 1500 wide puts the next one at 150 + 1500 + 60 = 1710.
        const double width = std::max(scale.twips(b->sizeHint().width()), 800.0);
        b->setGeometry(scale.px(left), scale.px(top), scale.px(width), scale.px(kButtonHeight));
        left += width + 60;
    }
}

// The menu item that carries a display setting's check mark.
const char* checkitem(MenuCheck item) {
    switch (item) {
    case MenuCheck::ShowUnitNumbers: return "cmdshow";
    case MenuCheck::ShowArrows: return "cmdarrows";
    case MenuCheck::ShowEmissions: return "cmdemissimage";
    case MenuCheck::ShowWasteLoad: return "cmdshowload";
    case MenuCheck::LargerFont: return "cmdlargerfont";
    case MenuCheck::SmallIcons: return "cmdicons";
    case MenuCheck::AutomaticBackup: return "cmdenableundo";
    }
    return "";
}

} // namespace

// Makes the waste editing controls hidden and without a position; showWasteEditing() and
// showShiftWaste() place and show them later. The lists, label3_, command3_ and command16_ are
// only wired up here, so they must exist before this runs.
void frmcolls::buildProjectControls(QWidget* central) {
    auto editbutton = [central](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), central);
        b->setObjectName(QString::fromLatin1(name));
        b->hide();
        return b;
    };

    grid1_ = new platform::QtGrid(central);
    grid1_->setObjectName(QStringLiteral("Grid1"));
    grid1_->setScale(scale_);
    grid1_->hide();
    text2_ = new QLineEdit(central);
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->hide();
    // The editor shows the current cell, and what is typed in it is the cell's text.
    connectwastegrid(session_, *grid1_);
    // textChanged is also emitted when code sets the text, not just on typing, which is why
    // setEditorText() blocks the signals of this box.
    connect(text2_, &QLineEdit::textChanged, this, [this] { text2change(session_); });
    // The filter lets eventFilter() hand the keys to the session commands before the line edit
    // acts on them.
    text2_->installEventFilter(this);

    command6_ = editbutton("Command6", "Return from waste edit");
    connect(command6_, &QPushButton::clicked, this, [this] { returnfromwasteedit(session_); });
    command25_ = editbutton("Command25", "HELP");
    command25_->setToolTip(QStringLiteral("double click on compound name to exit with selection."));
    connect(command25_, &QPushButton::clicked, this, [this] { wastehelp(session_); });
    // The grid's row and waste editing commands.
    command18_ = editbutton("Command18", "Delete the compound");
    command18_->setToolTip(QStringLiteral(
        "Click on a compound row. Then press this button.  Deletes the compound on the selected row."));
    connect(command18_, &QPushButton::clicked, this, [this] { cmddeletecompound(session_); });
    command19_ = editbutton("Command19", "Insert row ");
    command19_->setToolTip(
        QStringLiteral("Click on a compound row. Then press this button.  Inserts a row at the selected position"));
    connect(command19_, &QPushButton::clicked, this, [this] { cmdinsertrow(session_); });
    command28_ = editbutton("Command28", "Shift waste");
    command28_->setToolTip(QStringLiteral("Click on old waste column and then press this button."));
    connect(command28_, &QPushButton::clicked, this, [this] { cmdshiftwaste(session_); });
    label21_ = new QLabel(QStringLiteral("shift waste to waste"), central);
    label21_->setObjectName(QStringLiteral("Label21"));
    label21_->hide();
    text9_ = new QLineEdit(QStringLiteral("no."), central);
    text9_->setObjectName(QStringLiteral("Text9"));
    text9_->setToolTip(QStringLiteral("Enter new waste number here. Then press [enter]"));
    text9_->hide();
    text9_->installEventFilter(this);
    label2waste_ = new QLabel(central);
    label2waste_->setObjectName(QStringLiteral("Label2"));
    label2waste_->setProperty("index", 1);
    label2waste_->hide();

    list2control_ = std::make_unique<QtListControl>(list2_);
    list3control_ = std::make_unique<QtListControl>(list3_);
    list3_->setToolTip(QStringLiteral("mouse click on your selection, or use the right scroll bar to change the "
                                      "selections that are shown."));
    connect(list3_, &QListWidget::itemClicked, this, [this] { list3click(session_); });
    list3_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list3_, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The row under the pointer becomes the current one before list3mousedown() runs, so the
        // command works on the row that was clicked. A click below the last row leaves the current
        // row as it was.
        if (QListWidgetItem* it = list3_->itemAt(at)) list3_->setCurrentItem(it);
        list3mousedown(session_, true);
    });
    connect(list2_, &QListWidget::itemClicked, this, [this] { wastelistclick(session_); });
    label3_->setToolTip(
        QStringLiteral("The active compound is shown here.  Click to select a compound from the short list."));
    label3_->installEventFilter(this);

    command16_->hide(); // shown while "Automatic backup" is checked
    connect(command16_, &QPushButton::clicked, this, [this] { undo(session_); });
    connect(command3_, &QPushButton::clicked, this, [this] {
        session_.helpcontext = 529;
        // The toggle returns the caption for the mode it has switched to, and the button shows it
        // at once.
        setDrawModeCaption(editor_->drawmodetoggle());
    });

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    // The timer ticks every ten seconds from the end of this method until setTimerRunning(false);
    // what a tick does is decided in timertick().
    timer1_->setInterval(kBackupInterval);
    connect(timer1_, &QTimer::timeout, this, [this] { timertick(session_); });
    timer1_->start();
}

// Puts the project commands above the entries that the File and Waste menus already hold, in the
// order of the calls below. The menus mnufile, mnuwaste and mnudisplay must exist with these
// object names, since the results of the lookup are used unchecked.
void frmcolls::buildProjectMenus() {
    auto menu = [this](const char* name) { return menuBar()->findChild<QMenu*>(QString::fromLatin1(name)); };
    // `replaces`: the command takes the project away, and with it the open
    // property sheet, so it asks first when that sheet holds typed values.
    auto item = [this](QMenu* m, const char* name, const char* caption, void (*command)(Session&),
                       QKeySequence keys = {}, bool replaces = false) {
        // addAction() puts the command at the end of the menu. The insertAction() calls below then
        // move it, because Qt takes an action that is already in the menu out of its old place
        // before inserting it.
        QAction* a = m->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(keys);
        connect(a, &QAction::triggered, this, [this, command, replaces] {
            if (replaces && !sheetmaygo()) return;
            command(session_);
        });
        return a;
    };
    QMenu* file = menu("mnufile");
    QList<QAction*> before = file->actions();
    // The old first entry is noted before anything is added, since item() changes the list of
    // actions. Inserting each command before this same entry keeps them in call order; with a null
    // entry insertAction() appends, which gives the same order.
    QAction* first = before.isEmpty() ? nullptr : before.first();
    // The lambda gives cmdload the plain one-argument form that item() stores as a function
    // pointer; cmdsave below is wrapped likewise.
    file->insertAction(first, item(file, "cmdload", "Load project", [](Session& s) { cmdload(s); },
                                   QKeySequence(Qt::CTRL | Qt::Key_P), true));
    file->insertAction(first, item(file, "cmdsave", "Save project", [](Session& s) { cmdsave(s); },
                                   QKeySequence(Qt::CTRL | Qt::Key_S)));
    file->insertAction(first, item(file, "cmdnew", "New project", cmdnew, {}, true));
    file->insertAction(first, item(file, "cmdloadwasteset", "Load a waste set", cmdloadwasteset));
    QMenu* recent = new QMenu(QStringLiteral("recent projects"), file);
    recent->setObjectName(QStringLiteral("mnurecent"));
    file->insertMenu(first, recent);
    // All ten slots are made once and stay hidden until setRecentCaption() gives them a text. The
    // slot number is captured by value, so each action opens its own entry.
    for (int i = 0; i < 10; ++i) {
        QAction* a = recent->addAction(QString());
        a->setObjectName(QStringLiteral("cmdlastfile"));
        a->setProperty("index", i);
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this, i] {
            // Opening a recent project replaces the current one, so it asks about the open
            // property sheet just as the items with `replaces` do.
            if (sheetmaygo()) cmdlastfile(session_, i);
        });
        cmdlastfile_[static_cast<std::size_t>(i)] = a;
    }
    // The separator divides the new commands from the older entries, so a menu that was empty gets
    // none.
    if (first) file->insertSeparator(first);

    QMenu* waste = menu("mnuwaste");
    first = waste->actions().isEmpty() ? nullptr : waste->actions().first();
    waste->insertAction(first, item(waste, "cmdeditwaste", "Edit wastes set", cmdeditwaste,
                                    QKeySequence(Qt::CTRL | Qt::Key_W)));
    waste->insertAction(first, item(waste, "cmdselcompd", "Select compound in list", cmdselcompd,
                                    QKeySequence(Qt::CTRL | Qt::Key_L)));
    waste->insertAction(first, item(waste, "cmdaddcoms", "add compounds to list", cmdaddcoms,
                                    QKeySequence(Qt::CTRL | Qt::Key_C)));
    waste->insertAction(first, item(waste, "cmdeditprop", "Edit compound properties", cmdeditprop,
                                    QKeySequence(Qt::CTRL | Qt::Key_E)));
    waste->insertAction(first, item(waste, "cmdfix", "Automatic property estimation", cmdfix));
    waste->insertAction(first, item(waste, "cmdsavelist", "save list of compounds", cmdsavelist));
    waste->insertAction(first, item(waste, "cmdloadcmpd", "load new list of compounds", cmdloadcmpd));
    waste->insertAction(first, item(waste, "cmdupdatecompd", "update compound properties", cmdupdatecompd));
    waste->insertAction(first, item(waste, "cmdwasteprint", "Import standard waste print file", cmdwasteprint));
    waste->insertAction(first, item(waste, "cmdaddwaste", "Add conventional sewer inlets to waste", cmdaddwaste));
    if (first) waste->insertSeparator(first);

    QAction* backup = item(menu("mnudisplay"), "cmdenableundo", "Automatic backup", cmdenableundo);
    backup->setCheckable(true);
}

// Keys for the two edit boxes are passed to the session and then still reach the box, because
// false is returned. Clicks handled for label3_ return true and go no further.
bool frmcolls::eventFilter(QObject* watched, QEvent* event) {
    // The editor line and the number box see every key before they handle it.
    if ((watched == text2_ || watched == text9_) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int ascii = platform::keyPressCode(key);
        if (watched == text2_) {
            // One key can cause both calls, the key-down first and the character after it. A code
            // of 0 means that there is nothing to report for that step.
            if (const int code = platform::keyDownCode(key)) text2keydown(session_, code);
            if (ascii != 0) text2keypress(session_, ascii);
        } else if (ascii != 0) {
            text9keypress(session_, ascii);
        }
        return false;
    }
    if (watched == label3_) {
        // The left button acts on release and the right button on press; other events of the label
        // go on to the base class.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            label3click(session_);
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            label3mousedown(session_, true);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Paints the notice straight into the canvas image, so it stays there until the image is drawn
// over. A null image has nothing to paint on and is left alone.
void frmcolls::showLoadingNotice() {
    QImage& img = picture1_->image();
    if (img.isNull()) return;
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::black);
    auto print = [&p, this](double x, double y, int points, bool bold, const QString& text) {
        QFont f = p.font();
        f.setPointSize(points);
        f.setBold(bold);
        p.setFont(f);
        // drawText() takes y as the baseline of the text. Adding the ascent makes the y passed to
        // print() the top of the line, whatever the point size.
        p.drawText(scale_.px(x), scale_.px(y) + QFontMetrics(f).ascent(), text);
    };
    print(1000, 2000, 18, true, QStringLiteral("LOADING DATA SETS FOR PROJECT"));
    print(1500, 3000, 14, false, QStringLiteral("Please wait a few moments"));
    // update() only schedules the repaint; the notice appears on screen when events are next
    // processed.
    picture1_->update();
}

void frmcolls::clearscr() {
    sheet_->clearscr();
    // What stood over and beside the canvas for units of the project that
    // goes: the pop-up and the lists and prompt it opened, the readout, the
    // active-unit box, the diversion named beside the canvas and the property
    // window it opened, with its delete and view buttons; the divert buttons
    // take their own captions again.
    hideUnitPopup();
    frame1_->restoreDiversionCaption();
    hideReadout();
    hideNumberPrompt();
    showWasteList(false);
    hideActiveUnitLabel();
    hideDiversionControls();
    setScrollValue(1);
    hidePropertyWindow();
    restoreDivertButtons();
    setBottomButton(4, {}, false);
    setBottomButton(6, {}, false);
    // The walk-through's rows describe the units it made: it closes with
    // them. The pointer lets go first, so that a walk-through opened next
    // is a window of its own and not this one while it is being deleted.
    if (QPointer<guidance::ui::FrmWalk> walk = walk_) {
        walk_.clear();
        walk->close();
    }
}
void frmcolls::defaultunit() { showActiveTypeBox(drawing_->defaultunit()); }
void frmcolls::highlight() { sheet_->highlight(); }
void frmcolls::showSheet(int index) { sheet_->Label6Click(index); }
void frmcolls::setSheetTitle(const std::string& text) { setTitleText(text); }

void frmcolls::setProjectCaption(const std::string& text) {
    label8_->setText(toQString(text));
    // A long project path widens the label rather than losing its end (the
    // date and time of the file); it keeps at least its designed width.
    label8_->resize(std::max(scale_.px(4000), label8_->sizeHint().width()), label8_->height());
}
void frmcolls::setDrawModeCaption(const std::string& text) { command3_->setText(toQString(text)); }

void frmcolls::setActiveWasteLabel(const std::string& text) {
    QLabel* l = label2waste_;
    l->setText(toQString(text));
    // The place is worked out anew at each call from label3_ and command1_, so the label stands 60
    // twips under the compound label and is as wide as the button, wherever the layout has put
    // them.
    l->setGeometry(command1_->x(), label3_->y() + label3_->height() + scale_.px(60), command1_->width(),
                   scale_.px(255));
    l->show();
    l->raise();
}

void frmcolls::hideDiversionControls() {
    command9_->hide();
    hscroll1_->hide();
}

void frmcolls::setUndoVisible(bool shown) { command16_->setVisible(shown); }
void frmcolls::setUndoCaption(const std::string& text) { command16_->setText(toQString(text)); }
void frmcolls::setUndoToolTip(const std::string& text) { command16_->setToolTip(toQString(text)); }

void frmcolls::setTimerRunning(bool running) {
    // Starting a QTimer that is already running begins its interval again, so a repeated call with
    // true puts the next tick off by a full ten seconds.
    if (running) timer1_->start();
    else timer1_->stop();
}

void frmcolls::setMenuChecked(MenuCheck item, bool checked) {
    if (QAction* a = menuBar()->findChild<QAction*>(QString::fromLatin1(checkitem(item)))) {
        const QSignalBlocker quiet(a);
        // An action shows a check mark only if it is checkable, so this is set first for items
        // that were added as plain commands. If no action has the name, nothing happens.
        a->setCheckable(true);
        a->setChecked(checked);
    }
}

void frmcolls::setRecentCaption(int index, const std::string& text) {
    // There are ten slots, 0 to 9, and any other index is ignored.
    if (index < 0 || index >= 10) return;
    QAction* a = cmdlastfile_[static_cast<std::size_t>(index)];
    a->setText(platform::pathToQString(text));
    // An empty text hides the slot, so a list of three recent projects shows three entries.
    a->setVisible(!text.empty());
}

// The numbers are 0 for normal, 1 for minimized and 2 for maximized, the same as setWindowState()
// takes. Maximized is tested first and so wins if both flags are set.
int frmcolls::windowState() const {
    if (isMaximized()) return 2;
    if (isMinimized()) return 1;
    return 0;
}

void frmcolls::setWindowState(int state) {
    // The QMainWindow:: prefix is needed because this class has methods of the same names that
    // work with int. Both flags are cleared before one is set, so state 0 restores the normal
    // window, while other flags such as full screen are kept.
    Qt::WindowStates s = QMainWindow::windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == 1) s |= Qt::WindowMinimized;
    if (state == 2) s |= Qt::WindowMaximized;
    QMainWindow::setWindowState(s);
    layoutControls();
}

platform::GridControl& frmcolls::grid() { return *grid1_; }

// Lays the editor line, the grid and the buttons over the canvas, sized from its present extent. A
// canvas of 9000 by 7000 twips gives a grid of 8700 by 5200, with the buttons at 360 + 5200 + 60 =
// 5620 and ending at 5995.
void frmcolls::showWasteEditing(WasteEditControls which) {
    const double width = picture1_->widthTwips() - 300;
    const double height = picture1_->heightTwips() - 1800;
    place(text2_, kEditorLeft, kEditorTop, width, kEditorHeight);
    grid1_->move(scale_.px(kEditorLeft), scale_.px(kGridTop));
    grid1_->setSize(width, height);
    // All five buttons are placed even if only two will be shown. Return and Help come first in
    // the row, so hiding the others leaves no gap between them.
    placebuttons(scale_, {command6_, command25_, command18_, command19_, command28_}, kEditorLeft, kGridTop + height + 60);
    std::vector<QWidget*> shown{grid1_, text2_, command6_, command25_};
    if (which == WasteEditControls::All) shown.insert(shown.end(), {command18_, command19_, command28_});
    for (QWidget* w : shown) {
        w->show();
        // The controls lie over the canvas, so each is raised to the front as it is shown.
        w->raise();
    }
    grid1_->setFocus();
}

// Hides the controls of both editing modes and the "shift waste" box, so the caller need not know
// which of them were showing.
void frmcolls::hideWasteEditing() {
    for (QWidget* w : {static_cast<QWidget*>(grid1_), static_cast<QWidget*>(text2_), static_cast<QWidget*>(command6_),
                       static_cast<QWidget*>(command25_), static_cast<QWidget*>(command18_),
                       static_cast<QWidget*>(command19_), static_cast<QWidget*>(command28_),
                       static_cast<QWidget*>(label21_), static_cast<QWidget*>(text9_)})
        w->hide();
    place(label2_, 60, 420, 1000, 255); // the active-unit label back at its own place
}

std::string frmcolls::editorText() const { return platform::fromQString(text2_->text()); }

void frmcolls::setEditorText(const std::string& text) {
    const QSignalBlocker quiet(text2_); // the caller applies the change rule
    text2_->setText(toQString(text));
}

// The argument false moves the cursor without selecting the text it passes over.
void frmcolls::editorCursorToEnd() { text2_->end(false); }

void frmcolls::setActiveUnitLabel(const std::string& text) {
    label2_->setText(toQString(text));
    // During waste editing it stands under the editing buttons, clear of the grid.
    if (grid1_->isVisible())
        place(label2_, kEditorLeft, scale_.twips(command6_->geometry().bottom()) + 60, 1000, 255);
    label2_->show();
    label2_->raise();
}

// The label and box take their place from command28_, so the editing buttons must have been laid
// out first. The label is 1700 twips wide and the number box begins right where it ends.
void frmcolls::showShiftWaste(bool shown) {
    if (shown) {
        // Beside "Shift waste".
        const double left = scale_.twips(command28_->geometry().right()) + 90;
        const double top = scale_.twips(command28_->y());
        place(label21_, left, top + 60, 1700, kButtonHeight - 60);
        place(text9_, left + 1700, top, 800, kButtonHeight);
        label21_->raise();
        text9_->raise();
    }
    label21_->setVisible(shown);
    text9_->setVisible(shown);
    // With the focus here the number can be typed at once; its keys go through eventFilter() to
    // text9keypress().
    if (shown) text9_->setFocus();
}

std::string frmcolls::shiftWasteText() const { return platform::fromQString(text9_->text()); }

void frmcolls::showWasteList(bool shown) {
    for (QWidget* w : {static_cast<QWidget*>(list2_), static_cast<QWidget*>(command20_)}) {
        w->setVisible(shown);
        if (shown) w->raise();
    }
}

void frmcolls::hideUnitPopup() {
    // The pop-up is looked up by its object name at each call, and nothing happens if no such
    // child exists.
    if (auto* frame = findChild<QWidget*>(QStringLiteral("Frame1"))) frame->hide();
}

void frmcolls::setBusy(bool busy) {
    // Qt keeps override cursors on a stack, so each setBusy(true) needs its own setBusy(false)
    // before the normal cursor returns.
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

} // namespace tarven::app
