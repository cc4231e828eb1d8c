// The main window's side of the mouse editing: the canvas's events turned
// into twips for the editor, the unit pop-up over the canvas, the unit-type
// list, and what the editor shows (pointer, readout label, prompts).
#include "app/ui/frmcolls.h"
#include "reports/unitbalance/unitdetail.h"
#include "reports/summaries/receptorview.h"

#include "guidance/ui/frmwiz.h"
#include "platform/qt/qtgrid.h"
#include "platform/qt/qtplatform.h"
#include "session/wasteediting.h"
#include "sheet/links.h"
#include "sheet/unitdefaults.h"
#include "sheet/unittypes.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace tarven::app {

namespace {

// Buttons other than right and left, such as the side buttons of a mouse, are passed to the editor
// as Middle.
sheet::MouseButton mousebutton(Qt::MouseButton b) {
    if (b == Qt::RightButton) return sheet::MouseButton::Right;
    if (b == Qt::LeftButton) return sheet::MouseButton::Left;
    return sheet::MouseButton::Middle;
}

// Calls `pressed` for every press on a widget.
class PressWatcher : public QObject {
public:
    // The parent owns the watcher, so one made for a button or a list goes away with it. The
    // caller still has to install it with installEventFilter.
    PressWatcher(QObject* parent, std::function<void(Qt::MouseButton)> pressed)
        : QObject(parent), pressed_(std::move(pressed)) {}

protected:
    // The callback runs before the watched widget handles the press. The base class result lets
    // the event go on, so a watched button still clicks as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) pressed_(static_cast<QMouseEvent*>(event)->button());
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(Qt::MouseButton)> pressed_;
};

// Ends a line that waits for its second click when the user turns to
// anything but the canvas: a press on any other widget (a button, a list, a
// menu, another window) or a menu opened from the keyboard.
class WaitingLineEnder : public QObject {
public:
    // The parent is the main window, which owns the watcher. Both callbacks are kept and called at
    // event time, so they read the state of that moment and not that of the installation.
    WaitingLineEnder(QWidget* main, QWidget* canvas, std::function<bool()> waiting, std::function<void()> end)
        : QObject(main), canvas_(canvas), waiting_(std::move(waiting)), end_(std::move(end)) {}

protected:
    // Installed on the application, this sees the events of all its objects, so the cheap test of
    // the event type comes first and waiting_ is asked only for the few types that matter. The
    // event is passed on in either case: a press on a button first ends the line and then still
    // works the button.
    bool eventFilter(QObject* object, QEvent* event) override {
        const QEvent::Type t = event->type();
        const bool press = t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick;
        // A menu opened by the keyboard sends no mouse press, so its Show event stands in for one.
        // Shortcut covers the commands started by a key.
        if (!(press || t == QEvent::Shortcut || (t == QEvent::Show && qobject_cast<QMenu*>(object))) || !waiting_())
            return QObject::eventFilter(object, event);
        auto* w = object->isWidgetType() ? static_cast<QWidget*>(object) : nullptr;
        // A press the canvas leaves to its parents reaches them too.
        if (!w || (w != canvas_ && !canvas_->isAncestorOf(w) && !w->isAncestorOf(canvas_))) end_();
        return QObject::eventFilter(object, event);
    }

private:
    QWidget* canvas_;
    std::function<bool()> waiting_;
    std::function<void()> end_;
};

// Calls `opened` whenever a window other than `main` opens (tool tips and
// menus aside) or one of the watched widgets is shown.
class ShowWatcher : public QObject {
public:
    // The list is taken by value. Widgets added to the caller's list later are not watched, so the
    // list has to be complete when the watcher is made.
    ShowWatcher(QWidget* main, std::vector<QWidget*> watched, std::function<void()> opened)
        : QObject(main), main_(main), watched_(std::move(watched)), opened_(std::move(opened)) {}

protected:
    // Looks at Show events alone; when a watched widget hides again, nothing is called back. The
    // readout label is neither a window nor in the watched list, so showing it does not set off
    // its own hiding.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show && object->isWidgetType()) {
            auto* w = static_cast<QWidget*>(object);
            const Qt::WindowType type = w->windowType();
            // A child widget fails isWindow() and counts only through the watched list. The main
            // window is left out so that its own showing does not call opened_, and Popup covers
            // menus and drop-down lists.
            const bool window = w->isWindow() && w != main_ && type != Qt::ToolTip && type != Qt::Popup;
            if (window || std::find(watched_.begin(), watched_.end(), w) != watched_.end()) opened_();
        }
        return QObject::eventFilter(object, event);
    }

private:
    QWidget* main_;
    std::vector<QWidget*> watched_;
    std::function<void()> opened_;
};

} // namespace

// Fills oversheet_, which has two uses: the watcher hides the readout when one of these widgets
// opens, and showReadout keeps the open ones above the label. A new widget that opens over the
// canvas belongs in this list. Call this after the widgets are built, since the pointers are
// copied as they are now and a null one would match nothing.
void frmcolls::coverReadout() {
    // What opens over the canvas: the range dialog, the sheet map settings,
    // the number prompt, the lists, the comment box and the waste editing.
    oversheet_ = {frame2_,    frame3_,     label7_,    text3_,     command7_,  list1_,     list2_,
                  command20_, list3_,      richtextbox1_, grid1_,  text2_,     command6_,  command25_,
                  command18_, command19_,  command28_, label21_,   text9_};
    readoutcover_ = new ShowWatcher(this, oversheet_, [this] { hideReadout(); });
    // A Show event goes to the widget being shown, so a filter on the main window alone would miss
    // the children and the other windows.
    qApp->installEventFilter(readoutcover_);
}

// Builds the editor, the unit pop-up and the canvas handlers, in an order that matters: the editor
// comes first because the unit commands take a reference to it, and frame1_ must exist before
// buildCommands looks up its buttons.
void frmcolls::buildEditor() {
    // The window passes itself twice, once for each interface it implements for the editor. The
    // editor calls back through them, for instance to showReadout or setPointer.
    editor_ = std::make_unique<sheet::Editor>(session_, *sheet_, *drawing_, static_cast<sheet::SheetWindow&>(*this),
                                              static_cast<sheet::EditorWindow&>(*this));
    editor_->setwaterspecs = [this] { setwaterspecs(); };
    // Over the canvas, as the other frames are; it is placed in canvas twips.
    frame1_ = new sheet::UnitPopup(session_, scale_, centralWidget());
    frame1_->areaPressed = [this](sheet::MouseButton b) { editor_->popuppress(b); };

    // Turns a canvas position in pixels into twips. The handlers below copy this lambda, because
    // they run long after this method has returned and its locals are gone.
    auto twips = [this](QPointF at) {
        return std::pair{static_cast<float>(scale_.twips(at.x())), static_cast<float>(scale_.twips(at.y()))};
    };
    picture1_->pointerMoved = [this, twips](QPointF at) {
        const auto [x, y] = twips(at);
        editor_->move(x, y);
    };
    picture1_->pointerPressed = [this, twips](QPointF at, Qt::MouseButton b) {
        const auto [x, y] = twips(at);
        editor_->press(mousebutton(b), x, y);
    };
    // Unlike a press, a release reaches the editor without its button.
    picture1_->pointerReleased = [this, twips](QPointF at) {
        const auto [x, y] = twips(at);
        editor_->release(x, y);
    };

    // The filter asks for layingline on each candidate event, so it can stay installed for good
    // and does nothing while no line is waiting.
    qApp->installEventFilter(new WaitingLineEnder(
        this, picture1_, [this] { return session_.window.layingline == 1; }, [this] { editor_->endline(); }));

    // The unit-type list: a click chooses, a right press asks for help.
    connect(list1_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { editor_->listclick(list1_->row(item) + 1); });
    // The filter sits on the viewport because a list widget's mouse events are delivered there and
    // not to the list itself.
    list1_->viewport()->installEventFilter(
        new PressWatcher(list1_, [this](Qt::MouseButton b) { editor_->listpress(mousebutton(b)); }));
    // Has to follow the creation of editor_ and frame1_, both of which it uses at once.
    buildCommands();
    connect(command1_, &QPushButton::clicked, this, [this] {
        // "Unit type": the list for a new unit's type.
        session_.window.drawnunit = 0;
        // The same help context as a right press on this button sets in buildCommands.
        session_.helpcontext = 511;
        // Showing the list also hides the readout, through the watcher set up in coverReadout.
        list1_->show();
        list1_->raise();
    });
}

// Creates the unit commands and connects them to the pop-up's buttons, the bottom row, the column
// beside the canvas and the number prompt. The commands reach the window through the EditorWindow
// interface and through the few callbacks set here.
void frmcolls::buildCommands() {
    commands_ = std::make_unique<sheet::UnitCommands>(session_, *sheet_, *editor_,
                                                      static_cast<sheet::EditorWindow&>(*this));
    auto on = [this](QPushButton* b, std::function<void()> command) {
        connect(b, &QPushButton::clicked, this, std::move(command));
    };
    // Finds a pop-up button by object name and, where several share a name, by their "index"
    // property: "Command10" with 0 is the view button, with 1 the comments button. The default of
    // -1 takes the first of that name. The result is null when none matches, and Qt then makes no
    // connection.
    auto popupbutton = [this](const char* name, int index = -1) {
        for (QPushButton* b : frame1_->findChildren<QPushButton*>(QString::fromLatin1(name)))
            if (index < 0 || b->property("index").toInt() == index) return b;
        // The cast gives both returns the same type; a bare nullptr would stop the compiler from
        // deducing the lambda's return type.
        return static_cast<QPushButton*>(nullptr);
    };
    // The lambdas below refer to the object itself, not to the commands_ pointer. Replacing
    // commands_ later would leave the connections with a dead object, so it has to stay as long as
    // the buttons do.
    sheet::UnitCommands& c = *commands_;
    c.viewreport = [this](int unit) { viewunitreport(unit); };
    c.setwaterspecs = [this] { setwaterspecs(); };
    // rangedialog_ is tested when the command runs, not here, so the dialog may be created later.
    // Without one, the call does nothing.
    c.fencesave = [this] {
        if (rangedialog_) rangedialog_->setupsave();
    };
    on(popupbutton("Command2"), [&c] { c.editproperties(); });
    on(popupbutton("Command4"), [&c] { c.changeunit(); });
    on(popupbutton("Command11"), [&c] { c.deleteline(); });
    on(popupbutton("Command12"), [&c] { c.editdiversion(); });
    for (int i = 0; i < 3; ++i)
        on(popupbutton("Command14", i), [this, i] {
            // The sums are marked as not valid before the waste editing is called, so the mark
            // stands whatever the user does there.
            session_.project.sumsvalid = 0;
            wasteinletbutton(session_, i);
        });
    on(popupbutton("Command29"), [&c] { c.breakunit(); });
    on(popupbutton("Command13"), [&c] { c.close(); });
    on(popupbutton("Command10", 0), [&c] { c.view(); });
    c.opencomments = [this] { openComments(); };
    on(popupbutton("Command10", 1), [&c] { c.comments(); });
    on(command20_, [&c] { c.nowastes(); });
    on(command9_, [&c] { c.opendiversion(); });
    connect(hscroll1_, &QScrollBar::valueChanged, this, [&c](int v) { c.scrollchange(v); });

    // The bottom row: each press sets its help context, a right press opens it.
    for (int i : {0, 1, 2, 3, 4, 6}) {
        // Position 5 is passed over and gets neither a filter nor a command here.
        QPushButton* b = command8_[static_cast<std::size_t>(i)];
        // The press event comes before the clicked signal, so bottompress has already run when the
        // button's own command starts.
        b->installEventFilter(new PressWatcher(
            b, [&c, i](Qt::MouseButton m) { c.bottompress(i, mousebutton(m)); }));
    }
    on(command8_[0], [&c] { c.openprompt(0); });
    on(command8_[1], [&c] { c.openprompt(1); });
    // The selected unit is read at the click, not when the button is connected.
    on(command8_[2], [this] {
        sheet::reconnectunits(session_, session_.window.selectedunit);
    });
    on(command8_[3], [&c] { c.straighten(); });
    on(command8_[4], [&c] { c.deletediversion(); });
    on(command8_[6], [&c] { c.view(); });
    // Right presses on the column beside the canvas open their help.
    const std::pair<QPushButton*, std::int32_t> helped[] = {
        {command1_, 511}, {command3_, 529}, {command5_, 528}, {command9_, 530}};
    // The init-capture copies the number out of the structured binding, which a lambda can't
    // capture directly before C++20. It also gives each button its own context.
    for (const auto& [b, help] : helped)
        b->installEventFilter(new PressWatcher(b, [this, context = help](Qt::MouseButton m) {
            // Other buttons are left to the normal click, which runs the button's command.
            if (m != Qt::RightButton) return;
            session_.helpcontext = context;
            showhelp(session_.platform.help, session_.databases.datafolder, session_.helpcontext);
        }));

    // The number prompt over the canvas.
    QWidget* central = centralWidget();
    label7_ = new QLabel(central);
    label7_->setObjectName(QStringLiteral("Label7"));
    text3_ = new QLineEdit(central);
    text3_->setObjectName(QStringLiteral("Text3"));
    command7_ = new QPushButton(QStringLiteral("OK"), central);
    command7_->setObjectName(QStringLiteral("Command7"));
    // The three parts overlap slightly: the label ends at 480 + 4575 = 5055 and the box starts at
    // 5040, then ends at 6015 where the button starts at 6000. The later one lies on top, and
    // showNumberPrompt raises them in this same order to keep it so.
    place(label7_, 480, 600, 4575, 255);
    place(text3_, 5040, 600, 975, 285);
    place(command7_, 6000, 600, 735, 255);
    // Children that are not hidden explicitly would appear together with the main window.
    for (QWidget* w : {static_cast<QWidget*>(label7_), static_cast<QWidget*>(text3_), static_cast<QWidget*>(command7_)})
        w->hide();
    // OK and the Enter key lead to the same command, which can get the typed text through
    // numberPromptText.
    on(command7_, [&c] { c.answerprompt(); });
    connect(text3_, &QLineEdit::returnPressed, this, [&c] { c.answerprompt(); });
}

// Adds the editor's items to menus that must already exist, as the menu pointers are used without
// a test. It also connects the copy and paste buttons of frame1_, so buildEditor has to run first.
void frmcolls::buildEditorMenus() {
    QMenuBar* bar = menuBar();
    auto menu = [bar](const char* name) { return bar->findChild<QMenu*>(QString::fromLatin1(name)); };
    // Each item belongs to its menu, where the check marks are looked for.
    auto action = [this](QMenu* menu, const char* name, const char* caption, std::function<void()> command) {
        // Being a child of the menu does not put the action into it. Callers still add or insert
        // what this returns.
        auto* a = new QAction(QString::fromLatin1(caption), menu);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, std::move(command));
        return a;
    };
    auto first = [](QMenu* m, const char* name) { return m->findChild<QAction*>(QString::fromLatin1(name)); };

    // The display switches around "Show line flow direction" and "Automatic backup".
    QMenu* display = menu("mnudisplay");
    QAction* arrows = first(display, "cmdarrows");
    QAction* backup = first(display, "cmdenableundo");
    // The neighbour after the backup item is looked up before anything is inserted. With the
    // backup item at position 4 of 7, afterbackup is the action at 5. If it is last or absent,
    // afterbackup is null, and insertAction then appends.
    const QList<QAction*> after = display->actions();
    const qsizetype b = after.indexOf(backup);
    QAction* afterbackup = b >= 0 && b + 1 < after.size() ? after[b + 1] : nullptr;
    auto checkable = [](QAction* a) {
        a->setCheckable(true);
        return a;
    };
    // Each insertion goes directly before the arrows item, so the three end up in the order of the
    // calls: emissions image, waste loading, unit numbers, then the arrows item.
    display->insertAction(arrows, checkable(action(display, "cmdemissimage", "Show emissions image",
                                                   [this] { sheet::cmdemissimage(session_, *sheet_); })));
    display->insertAction(arrows, checkable(action(display, "cmdshowload", "show waste loading",
                                                   [this] { sheet::cmdshowload(session_, *sheet_); })));
    display->insertAction(arrows, checkable(action(display, "cmdshow", "Show unit numbers",
                                                   [this] { sheet::cmdshow(session_, *sheet_); })));
    display->insertAction(backup, checkable(action(display, "cmdlargerfont", "Larger font unit display text",
                                                   [this] { sheet::cmdlargerfont(session_); })));
    display->insertAction(afterbackup, checkable(action(display, "cmdicons", "small unit icons",
                                                        [this] { sheet::cmdicons(session_, *sheet_); })));

    // The unit records.
    QMenu* file = menu("mnufile");
    file->addAction(action(file, "cmdclearunit", "Clear unit descriptions", [this] { sheet::cmdclearunit(session_, *sheet_); }));
    QMenu* units = menu("mnuunits");
    units->addAction(action(units, "cmdresetdef", "Reset defaults", [this] { sheet::cmdresetdef(session_); }));
    units->addAction(action(units, "cmdunitdef", "Edit unit defaults", [this] {
        // A false result leaves the unit-type list closed.
        if (!sheet::cmdunitdef(session_)) return;
        list1_->show();
        list1_->raise();
    }));
    for (QPushButton* b : frame1_->findChildren<QPushButton*>(QStringLiteral("Command15"))) {
        // Index 0 copies the unit; a button of this name with another index pastes.
        if (b->property("index").toInt() == 0) connect(b, &QPushButton::clicked, this, [this] { sheet::copyunit(session_); });
        else connect(b, &QPushButton::clicked, this, [this] { sheet::pasteunit(session_, *sheet_); });
    }

    // The help notes, before "Return".
    auto* help = new QMenu(QStringLiteral("Help notes"), bar);
    help->setObjectName(QStringLiteral("mnuhelpnotes"));
    // Without a "cmdreturn" action the lookup gives null, and the menu goes to the end of the bar.
    bar->insertMenu(bar->findChild<QAction*>(QStringLiteral("cmdreturn")), help);
    QAction* upgrade = action(help, "cmdupgrade", "Upgrade information", [this] { sheet::cmdupgrade(session_); });
    upgrade->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    help->addAction(upgrade);
    help->addAction(action(help, "cmdhelpa", "Search for help on ....", [this] { sheet::cmdhelpa(session_); }));
    help->addAction(action(help, "cmdguidance", "guidance with examples", [this] { sheet::cmdguidance(session_); }));
    // The action's object name, its menu text and the key that opennote receives.
    struct Topic {
        const char* name;
        const char* caption;
        const char* topic;
    };
    static constexpr Topic topics[] = {
        {"cmdoldcaseh", "minimum procedures", "REPORT"}, {"cmdpipe", "Laying pipe", "pipe"},
        {"cmdimport", "Importing MOSKET files", "mosket"}, {"cmdexpquor", "Exporting Quorvane files", "quorvane"},
        {"cmdnewcaseh", "New case", "new"},               {"cmddisplays", "Using screen displays", "displays"},
        {"cmdhint", "Hints and Suggestions", "hints"},     {"cmdtrouble", "Troubleshooting", "trouble"},
        {"cmdeditporp", "compound properties", "compound"}, {"cmdcalcs", "calculations", "calc"},
    };
    static constexpr Topic examples[] = {
        {"cmdexamples2", "Vent and landfill examples", "examples"},
        {"cmdexamplecolls", "Collection system example", "collection"},
        {"cmdspill", "Spill example", "spill"},
    };
    auto note = [&](QMenu* m, const Topic& t) {
        // A copy for the lambda to own, since the action may be triggered long after this method
        // has returned.
        const std::string topic = t.topic;
        m->addAction(action(m, t.name, t.caption, [this, topic] { sheet::opennote(session_, topic); }));
    };
    for (const Topic& t : topics) note(help, t);
    QMenu* ex = help->addMenu(QStringLiteral("Examples"));
    ex->setObjectName(QStringLiteral("mnuexamples"));
    for (const Topic& t : examples) note(ex, t);
    help->addAction(action(help, "cmduser", "User notes",
                           [this] { guidance::ui::FrmWiz::usernotes(usernote_, session_, this); }));
    // F1 anywhere in the window, as the start screen says.
    auto* helpkey = new QAction(this);
    helpkey->setObjectName(QStringLiteral("helpkey"));
    helpkey->setShortcut(QKeySequence(Qt::Key_F1));
    helpkey->setShortcutContext(Qt::WindowShortcut);
    connect(helpkey, &QAction::triggered, this, [this] { sheet::helpkey(session_); });
    // A shortcut works only once its action belongs to a widget; this one is in no menu, so the
    // window itself has to hold it.
    addAction(helpkey);
}

// Passes the caller's variables through by reference, so the editor can change the position and
// the status.
void frmcolls::LOOKMOUSE(float& x, float& y, std::optional<int>& status) { editor_->lookmouse(x, y, status); }

bool frmcolls::startScreenShown() const { return picture1_->pictureShown(); }

// Sets two cursors because a child widget with a cursor of its own does not show its parent's. If
// the window's shape is Default or Custom, the canvas gets p.canvas; with another shape, both get
// the window's.
void frmcolls::setPointer(const sheet::PointerState& p) {
    using sheet::PointerShape;
    canvaspicture_ = p.picture;
    // Over the canvas a shape of the window's own stands before the
    // canvas's custom picture.
    const PointerShape over = p.window != PointerShape::Default && p.window != PointerShape::Custom ? p.window : p.canvas;
    setCursor(cursorFor(p.window));
    picture1_->setCursor(cursorFor(over));
}

// Sets font, text and place before the visibility, so the label appears finished. The editor gives
// the place in canvas twips.
void frmcolls::showReadout(const sheet::ReadoutLabel& r) {
    // Sizes 8 and 12 stand for the window's own face and one half larger:
    // the label's width is measured in the window's font.
    QFont f = r.fontname.empty() ? font() : QFont(platform::toQString(r.fontname));
    // With a window font of 10 points, size 8 gives 10 * 8 / 8 = 10 points and size 12 gives 10 *
    // 12 / 8 = 15.
    f.setPointSizeF(font().pointSizeF() * r.fontsize / 8);
    label1_->setFont(f);
    label1_->setWordWrap(r.wordwrap);
    label1_->setText(platform::toQString(r.caption));
    // The label is placed in the canvas's parent, so the canvas's own position is added: with the
    // canvas at x = 120 and r.left coming to 30 pixels, the label starts at 150.
    const QPoint origin = picture1_->pos();
    label1_->setGeometry(origin.x() + scale_.px(r.left), origin.y() + scale_.px(r.top), scale_.px(r.width),
                         scale_.px(r.height));
    label1_->setVisible(r.visible);
    if (r.visible) {
        // Over the drawing, under the unit pop-up and what else is open over
        // the canvas (in the order they stand in).
        label1_->raise();
        for (QObject* o : centralWidget()->children())
            if (auto* w = qobject_cast<QWidget*>(o);
                w && w->isVisible() && std::find(oversheet_.begin(), oversheet_.end(), w) != oversheet_.end())
                w->raise();
        // Raised last, so that the pop-up, which is not in oversheet_, ends up on top.
        if (frame1_->isVisible()) frame1_->raise();
    }
}

// The application-wide watcher can call this at the showing of some window while label1_ is still
// null, hence the test.
void frmcolls::hideReadout() {
    if (label1_) label1_->hide();
}

bool frmcolls::popupVisible() const { return frame1_ && frame1_->isVisible(); }

// open() places the frame in canvas coordinates, and the move then adds the canvas's offset in the
// parent: (30, 50) with the canvas at (120, 40) becomes (150, 90). The order matters, since the
// move starts from the position that open() has just set.
void frmcolls::showPopup(const sheet::PopupFrame& frame) {
    frame1_->open(frame);
    frame1_->move(picture1_->pos() + frame1_->pos());
}

// Only the first two bottom buttons can take a diversion caption; another index is ignored.
// restoreDivertButtons puts the standard captions back but leaves the visibility alone.
void frmcolls::setDivertButton(int index, const std::string& caption) {
    if (index != 0 && index != 1) return;
    QPushButton* b = command8_[static_cast<std::size_t>(index)];
    b->setText(platform::toQString(caption));
    b->show();
}

void frmcolls::restoreDivertButtons() {
    for (std::size_t i : {0u, 1u}) command8_[i]->setText(QString::fromLatin1(command8captions[i]));
}

void frmcolls::showDiversionLookup(const std::string& command9caption) {
    QPushButton* c12 = frame1_->diversionButton();
    c12->setText(QStringLiteral("edit flow diversion"));
    c12->show();
    command9_->setText(platform::toQString(command9caption));
    command9_->show();
    hscroll1_->show();
}

// When hiding, the text is ignored and the label keeps its old one.
void frmcolls::setLatLong(const std::string& text, bool shown) {
    if (shown) {
        label23_->setText(platform::toQString(text));
        label23_->raise();
    }
    label23_->setVisible(shown);
}

void frmcolls::hideActiveTypeBox() {
    // The casts give the list one element type, as the three widgets are of different classes.
    for (QWidget* c : {static_cast<QWidget*>(shape1_), static_cast<QWidget*>(label8_), static_cast<QWidget*>(label10_)})
        c->hide();
}

// Needs both the report window and the report sums; without either, the user gets a message and no
// report is made.
void frmcolls::viewunitreport(int unit) {
    if (!reporthost_ || !reportsums_) {
        session_.platform.messages.inform("The report of a single unit is not available yet.");
        return;
    }
    reports::ReportContext context{session_, *reporthost_, *reportsums_};
    // The range is tested before the array is read, so a unit such as 0 or maxUnits + 1 is not
    // looked up and goes to the general report.
    const bool receptor =
        unit >= 1 && unit <= maxUnits && session_.project.units[static_cast<std::size_t>(unit)].type == sheet::unittype::receptor;
    if (receptor)
        reports::receptorunitreport(context, unit);
    else
        reports::unitdetailreport(context);
}

void frmcolls::showTypeList() {
    list1_->show();
    list1_->raise();
}

// The preset 0 is selected and has the focus, so the first digit typed replaces it.
void frmcolls::showNumberPrompt(const std::string& caption) {
    label7_->setText(platform::toQString(caption));
    text3_->setText(QStringLiteral("0"));
    for (QWidget* w : {static_cast<QWidget*>(label7_), static_cast<QWidget*>(text3_), static_cast<QWidget*>(command7_)}) {
        w->show();
        w->raise();
    }
    text3_->setFocus();
    text3_->selectAll();
}

void frmcolls::hideNumberPrompt() {
    for (QWidget* w : {static_cast<QWidget*>(label7_), static_cast<QWidget*>(text3_), static_cast<QWidget*>(command7_)})
        w->hide();
}

// Returns the text as typed. It may be empty or not a number, which is for the caller to handle;
// hiding the prompt does not clear it.
std::string frmcolls::numberPromptText() const { return platform::fromQString(text3_->text()); }

// The button and the scroll bar appear and disappear together. The caption changes only when they
// are shown.
void frmcolls::setDiversionCommand(const std::string& caption, bool shown) {
    if (shown) command9_->setText(platform::toQString(caption));
    command9_->setVisible(shown);
    hscroll1_->setVisible(shown);
}

void frmcolls::setScrollValue(int value) {
    // setValue would otherwise emit valueChanged and call scrollchange as if the user had moved
    // the bar. The blocker restores the signals when the method returns.
    const QSignalBlocker quiet(hscroll1_);
    hscroll1_->setValue(value);
}

// An index outside the row, or a place without a button, is silently ignored. A hidden button
// keeps its caption.
void frmcolls::setBottomButton(int index, const std::string& caption, bool shown) {
    if (index < 0 || index >= static_cast<int>(command8_.size())) return;
    QPushButton* b = command8_[static_cast<std::size_t>(index)];
    if (!b) return;
    if (shown) b->setText(platform::toQString(caption));
    b->setVisible(shown);
}

void frmcolls::hidePropertyWindow() {
    if (property_) property_->hide();
}

void frmcolls::hideActiveUnitLabel() {
    label2_->clear();
    label2_->hide();
}

} // namespace tarven::app
