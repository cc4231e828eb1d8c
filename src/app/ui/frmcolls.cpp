#include "app/ui/frmcolls.h"

#include "engine/driver.h"
#include "core/wastegrid.h"
#include "platform/qt/qtgrid.h"
#include "platform/qt/qtplatform.h"
#include "session/projectcommands.h"
#include "session/wasteediting.h"
#include "platform/qt/twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>

#include <algorithm>
#include <cstdio>

namespace tarven::app {

using platform::pixelsToTwips;
using platform::twipsToPixels;

namespace {

// Sizes of the controls, in twips.
constexpr int kCanvasWidth = 8775;
constexpr int kCanvasHeight = 5895;
constexpr int kColumnWidth = 850;
constexpr int kListWidth = 2950;
constexpr int kShapeWidth = 1200;
constexpr int kShapeHeight = 1100;
constexpr int kBottomHeight = 255;

void place(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}
void moveLeft(QWidget* w, double left) { w->move(twipsToPixels(left), w->y()); }
void moveTop(QWidget* w, double top) { w->move(w->x(), twipsToPixels(top)); }

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

SheetCanvas::SheetCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Picture1"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SheetCanvas::clear() {
    if (!image_.isNull()) image_.fill(Qt::white);
    update();
}

void SheetCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, image_);
}

void SheetCanvas::resizeEvent(QResizeEvent*) {
    // What is drawn stays; a larger canvas gains white space.
    QImage grown(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    grown.fill(Qt::white);
    if (!image_.isNull()) {
        QPainter p(&grown);
        p.drawImage(0, 0, image_);
    }
    image_ = grown;
}

frmcolls::frmcolls(Session& session, QWidget* parent) : QMainWindow(parent), session_(session) {
    setObjectName(QStringLiteral("frmcolls"));
    setWindowTitle(QStringLiteral("Wastewater Collection and Treatment Units"));
    buildControls();
    buildMenus();
    layoutControls();
    session_.calcwindow = this;
    session_.view = this;
}

frmcolls::~frmcolls() {
    if (session_.calcwindow == this) session_.calcwindow = &session_.headlesswindow;
    if (session_.view == this) session_.view = &session_.headlessview;
}

void frmcolls::buildControls() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("frmcollsClient"));
    setCentralWidget(central);

    picture1_ = new SheetCanvas(central);

    list1_ = new QListWidget(central);
    list1_->setObjectName(QStringLiteral("List1"));
    list2_ = new QListWidget(central);
    list2_->setObjectName(QStringLiteral("List2"));
    list3_ = new QListWidget(central);
    list3_->setObjectName(QStringLiteral("List3"));
    // The lists stand over the canvas's right part; each is shown when its
    // command asks for it.
    list1_->hide();
    list2_->hide();
    list3_->hide();

    command1_ = button(central, "Command1", QStringLiteral("Unit type"));
    command3_ = button(central, "Command3", QStringLiteral("toggle: draw modes"));
    command5_ = button(central, "Command5", QString::fromLatin1(updatebutton::idle));
    command5_->setToolTip(QString::fromLatin1(updatebutton::idleTip));
    connect(command5_, &QPushButton::clicked, this, [this] { totalcalculate(); });
    // The caption of a run offers [ESC] to stop it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
        if (command5_->text() == QString::fromLatin1(updatebutton::running)) totalcalculate();
    });
    command16_ = button(central, "Command16", QStringLiteral("Undo"));
    command9_ = button(central, "Command9", QString());
    command9_->hide();
    label23_ = new QLabel(central);
    label23_->setObjectName(QStringLiteral("Label23"));
    label23_->hide();
    hscroll1_ = new QScrollBar(Qt::Horizontal, central);
    hscroll1_->setObjectName(QStringLiteral("HScroll1"));
    hscroll1_->setRange(1, 1000);
    hscroll1_->setValue(1);
    hscroll1_->hide();

    const char* const captions8[7] = {"Divert from unit", "Divert to waste", "connect unit", "Straighten", "Delete Line",
                                      nullptr, "view"};
    for (int i = 0; i < 7; ++i) {
        if (!captions8[i]) continue;
        command8_[static_cast<std::size_t>(i)] = button(central, "Command8", QString::fromLatin1(captions8[i]));
        command8_[static_cast<std::size_t>(i)]->setProperty("index", i);
    }
    command8_[4]->hide();
    command8_[6]->hide();

    text10_ = new QLineEdit(central);
    text10_->setObjectName(QStringLiteral("Text10"));
    command20_ = button(central, "Command20", QStringLiteral("No wastes to unit"));
    command20_->hide();

    shape1_ = new QFrame(central);
    shape1_->setObjectName(QStringLiteral("Shape1"));
    shape1_->setFrameShape(QFrame::Box);
    shape1_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label10_ = new QLabel(central);
    label10_->setObjectName(QStringLiteral("Label10"));
    label8_ = new QLabel(central);
    label8_->setObjectName(QStringLiteral("Label8"));
    label3_ = new QLabel(central);
    label3_->setObjectName(QStringLiteral("Label3"));
    label3_->setWordWrap(true);
    label9_ = new QLabel(QStringLiteral("please wait"), central);
    label9_->setObjectName(QStringLiteral("Label9"));
    label9_->setToolTip(QStringLiteral("Indicates progress."));
    label9_->hide();
    label22_ = new QLabel(QStringLiteral(" "), central);
    label22_->setObjectName(QStringLiteral("Label22"));
    label22_->setAutoFillBackground(true);
    {
        QPalette pal = label22_->palette();
        pal.setColor(QPalette::Window, Qt::darkBlue);
        label22_->setPalette(pal);
    }
    label22_->hide();
    for (int i = 0; i < 7; ++i) {
        auto* l = new QLabel(QStringLiteral(" sheet %1 ").arg(i + 1), central);
        l->setObjectName(QStringLiteral("Label6"));
        l->setProperty("index", i);
        l->setFrameShape(QFrame::Box);
        l->setAlignment(Qt::AlignCenter);
        label6_[static_cast<std::size_t>(i)] = l;
    }

    // Fixed sizes; the resize handler moves them.
    place(picture1_, 0, 0, kCanvasWidth, kCanvasHeight);
    place(command1_, 0, 0, kColumnWidth, 495);
    place(command3_, 0, 540, kColumnWidth, 495);
    place(command5_, 0, 1080, kColumnWidth, 495);
    place(command16_, 0, 1620, kColumnWidth, 375);
    place(command9_, 0, 2040, 800, 855);
    place(label23_, 0, 2940, kColumnWidth, 600);
    place(command8_[6], 0, 3600, kColumnWidth, 375);
    place(hscroll1_, 0, 4020, 735, 255);
    place(label3_, 0, 4400, kColumnWidth, 1000);
    place(list1_, 0, 0, kListWidth, 3000);
    place(list2_, 0, 3100, kListWidth, 1200);
    place(list3_, 0, 4400, kListWidth, 1200);
    place(command20_, 0, 2700, 1800, 375);
    place(command8_[0], 0, 0, 1635, kBottomHeight);
    place(command8_[1], 1680, 0, 1695, kBottomHeight);
    place(command8_[2], 0, 0, 1200, kBottomHeight);
    place(command8_[3], 0, 0, 1395, kBottomHeight);
    place(command8_[4], 0, 0, 1300, kBottomHeight);
    place(text10_, 3420, 0, 600, kBottomHeight);
    place(shape1_, 0, 0, kShapeWidth, kShapeHeight);
    place(label10_, 0, kShapeHeight, 1000, kBottomHeight);
    place(label8_, 60, 0, 4000, kBottomHeight);
    for (int i = 0; i < 7; ++i) place(label6_[static_cast<std::size_t>(i)], 60 + i * 1100, 0, 1050, kBottomHeight);

    // What stands over the canvas is drawn above it.
    for (QWidget* w : {static_cast<QWidget*>(shape1_), static_cast<QWidget*>(label10_),
                       static_cast<QWidget*>(label8_), static_cast<QWidget*>(list1_), static_cast<QWidget*>(list2_),
                       static_cast<QWidget*>(list3_), static_cast<QWidget*>(command20_)})
        w->raise();
    for (QLabel* l : label6_) l->raise();
    buildProjectControls(central);
    place(label9_, 0, 0, 3000, kBottomHeight);
    place(label22_, 0, 0, 0, kBottomHeight);
    label9_->raise();
    label22_->raise();
}

void frmcolls::buildMenus() {
    QMenuBar* bar = menuBar();
    auto item = [this](QMenu* menu, const char* name, const char* caption) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("mnufile"));
    QMenu* units = bar->addMenu(QStringLiteral("Units"));
    units->setObjectName(QStringLiteral("mnuunits"));
    QMenu* waste = bar->addMenu(QStringLiteral("Waste"));
    waste->setObjectName(QStringLiteral("mnuwaste"));
    QMenu* view = bar->addMenu(QStringLiteral("View"));
    view->setObjectName(QStringLiteral("mnuview"));
    QMenu* display = bar->addMenu(QStringLiteral("Screen Display"));
    display->setObjectName(QStringLiteral("mnudisplay"));

    item(file, "cmdprocessmoskettab", "Process MOSKET file to tab text");

    item(units, "cmdwalk", "Walk through");
    item(units, "cmdoptimize", "optimize");
    item(units, "cmdtankdisp", "tank dispersion");
    item(units, "cmdshowmap", "map position");
    QAction* comments = item(units, "cmdspeds", "comments for units");
    comments->setProperty("index", 1);
    comments->setVisible(false); // never shown

    for (const char* n : {"cmdgenproperties", "cmdupdatedatabase", "cmdthreementhods", "cmdallHldatabase", "cmduniface",
                          "cmddiffusion", "cmdevaporation", "cmdproctank", "cmdstorage"})
        for (const MenuItemState& m : edition3menus())
            if (std::string_view(m.name) == n) item(waste, m.name, m.caption);
    for (const char* n : {"cmdyyy", "cmdwastereport", "cmddetailedfr", "cmddispinput", "cmdcompoundstructures",
                          "cmdemisspotential"})
        for (const MenuItemState& m : edition3menus())
            if (std::string_view(m.name) == n) item(view, m.name, m.caption);

    QAction* arrows = item(display, "cmdarrows", "Show line flow direction");
    arrows->setCheckable(true);
    arrows->setChecked(true);
    connect(arrows, &QAction::toggled, this,
            [this](bool on) { session_.window.showarrows = on ? 1 : 0; });

    buildProjectMenus();

    QAction* ret = bar->addAction(QStringLiteral("Return"));
    ret->setObjectName(QStringLiteral("cmdreturn"));
    connect(ret, &QAction::triggered, this, [this] { cmdreturn(); });
}

void frmcolls::applyMenuStates() {
    for (const MenuItemState& m : edition3menus()) {
        for (QAction* a : menuBar()->findChildren<QAction*>(QString::fromLatin1(m.name))) {
            a->setVisible(m.visible);
            a->setEnabled(m.enabled);
        }
    }
}

CommandMode frmcolls::load() {
    MainWindowState& w = session_.window;
    // The canvas is the drawing surface, with flow arrows and icons at their own size.
    w.showarrows = 1;
    w.iconscale = 1;
    applyMenuStates(); // the menus of edition 3
    // The parameter database is opened again.
    std::string why;
    if (!session_.databases.params.open(session_.databases.datafolder, &why))
        session_.platform.messages.inform(session_.databases.datafolder + ParamDatabase::kFileName + ": " + why);
    // New units are of type 3, on sheet 1.
    w.activeunittype = 3;
    w.currentsheet = 1;
    // The unit-type list.
    session_.loadunittypes();
    list1_->clear();
    for (const std::string& name : w.unittypes) list1_->addItem(platform::toQString(name));
    // The window is shown unless an unattended mode runs.
    const CommandMode mode = commandmode(session_.commandline);
    if (mode != CommandMode::Auto && mode != CommandMode::AutoNamed) show();
    drawStartScreen();
    // The empty waste grid.
    rebuildwastegrid(session_);
    // Sheet tabs and project label at the foot of the canvas.
    const double h = kCanvasHeight;
    for (QLabel* l : label6_) moveTop(l, h - 255);
    moveTop(label8_, h - 500);
    w.autonamemode = 0;
    // The command line.
    if (mode == CommandMode::Sweep || mode == CommandMode::Agauto) w.batchmode = 1;
    if (mode == CommandMode::Wait) {
        loadlast(session_, 1);
    } else {
        if (runMode) {
            runMode(mode);
        } else {
            std::fprintf(stderr, "TARVEN: the command line \"%s\" asks for a mode this build does not have yet\n",
                         session_.commandline.c_str());
            if (mode != CommandMode::Load) end();
        }
    }
    return mode;
}

void frmcolls::drawStartScreen() {
    QImage& img = picture1_->image();
    if (img.isNull()) return;
    const double W = pixelsToTwips(picture1_->width());
    const double H = pixelsToTwips(picture1_->height());
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f;
    // Fonts with the metrics of Times New Roman stand in where it is missing.
    f.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"), QStringLiteral("FreeSerif"),
                   QStringLiteral("Nimbus Roman")});
    f.setPointSize(18);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    const QFontMetrics fm(f);
    // Text is placed by its top-left corner; each print moves one line down.
    auto print = [&](double x, double y, std::string_view text) {
        p.drawText(twipsToPixels(x), twipsToPixels(y) + fm.ascent(), QString::fromLatin1(text.data(), static_cast<int>(text.size())));
        return y + pixelsToTwips(fm.height());
    };
    print(W / 8, H - 3500, versionCaption);
    double y = print(W / 8, H - 3000, "Mouse click on this screen to begin.");
    y = print(W / 5, y, "Press [F1] for help. ");
    print(W / 10, y, "Use right click for context sensitive help.");
    picture1_->update();
}

void frmcolls::layoutControls() {
    double cw = kCanvasWidth, ch = kCanvasHeight;
    double x = 0;
    if (isMaximized() && screen()) {
        const QSize s = screen()->geometry().size();
        const double sw = pixelsToTwips(s.width()), sh = pixelsToTwips(s.height());
        cw = sw - 930;
        ch = sh - 2 * 930;
        x = sw - 880;
    } else {
        x = pixelsToTwips(picture1_->x()) + cw + 30;
    }
    picture1_->resize(twipsToPixels(cw), twipsToPixels(ch));
    for (QWidget* c : {static_cast<QWidget*>(command1_), static_cast<QWidget*>(command3_),
                       static_cast<QWidget*>(command5_), static_cast<QWidget*>(command16_),
                       static_cast<QWidget*>(command9_), static_cast<QWidget*>(label23_),
                       static_cast<QWidget*>(command8_[6]), static_cast<QWidget*>(hscroll1_),
                       static_cast<QWidget*>(label3_)})
        moveLeft(c, x);
    for (QListWidget* l : {list1_, list2_, list3_}) moveLeft(l, x - 3000);

    moveLeft(shape1_, cw - kShapeWidth);
    moveLeft(label10_, cw - 1000);
    moveTop(label8_, ch - 500);
    moveLeft(command8_[2], cw - 4000);
    moveLeft(command8_[3], cw - 2775);
    moveLeft(command8_[4], cw - 1335);
    for (int i = 0; i <= 4; ++i) moveTop(command8_[static_cast<std::size_t>(i)], ch + 125);
    moveTop(text10_, ch + 125);
    command20_->move(list2_->x(), command20_->y());
    for (QLabel* l : label6_) moveTop(l, ch - 300);

    if (!isMaximized()) {
        centralWidget()->setMinimumSize(twipsToPixels(x + kColumnWidth + 60),
                                        twipsToPixels(ch + 125 + kBottomHeight + 120));
    }
    // The sheet is drawn again by the sheet editor; the start screen stays as drawn.
}

void frmcolls::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    layoutControls();
}

void frmcolls::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) layoutControls();
}

void frmcolls::closeEvent(QCloseEvent* event) {
    if (endingNow_ || ended_) {
        event->accept();
        end();
        return;
    }
    platform::MessageRequest r;
    r.title = "TARVEN Exit";
    r.buttons = platform::Buttons::YesNoCancel;
    r.defaultButton = platform::Answer::No;
    r.text = "Do you wish to save your work in a project file?\n"
             "Press [Yes] to save your work\n"
             "Press [No] to not change your project file and to end your TARVEN work session!\n"
             "Press [Cancel] to return to TARVEN";
    switch (session_.platform.messages.show(r)) {
    case platform::Answer::Yes:
        // Only a completed save ends the session; a cancelled or failed save
        // keeps the window and the project.
        if (saveProject && saveProject()) {
            event->accept();
            end();
        } else {
            event->ignore();
        }
        break;
    case platform::Answer::No:
        event->accept();
        end();
        break;
    default:
        event->ignore();
        break;
    }
}

void frmcolls::cmdreturn() {
    platform::MessageRequest r;
    r.title = "TARVEN Exit";
    r.buttons = platform::Buttons::OkCancel;
    r.defaultButton = platform::Answer::Cancel;
    r.icon = platform::Icon::Question;
    r.text = "Pressing [OK] will end your TARVEN work session!\n"
             " Have you saved your work?\n"
             "Press [Cancel] to save your work";
    if (session_.platform.messages.show(r) != platform::Answer::Ok) return;
    endingNow_ = true;
    close();
    end();
}

void frmcolls::totalcalculate() {
    Engine e = session_.engine();
    tarven::totalcalculate(e);
}

std::string frmcolls::updatecaption() const { return platform::fromQString(command5_->text()); }
void frmcolls::setupdatecaption(const std::string& caption) { command5_->setText(platform::toQString(caption)); }
void frmcolls::setupdatetooltip(const std::string& tooltip) { command5_->setToolTip(platform::toQString(tooltip)); }
void frmcolls::setprogresstext(const std::string& text) { label9_->setText(platform::toQString(text)); }

void frmcolls::showprogressdisplay() {
    const double h = pixelsToTwips(picture1_->height());
    const double w = pixelsToTwips(picture1_->width());
    const double top = 0.4 * h, left = 0.35 * w;
    label9_->move(twipsToPixels(left), twipsToPixels(top));
    label22_->move(twipsToPixels(left + 50), twipsToPixels(top + 200));
    label9_->show();
    label22_->show();
}

void frmcolls::setprogresswidth(double twips) { label22_->resize(std::max(0, twipsToPixels(twips)), label22_->height()); }

void frmcolls::hideprogressdisplay() {
    label9_->hide();
    label22_->hide();
}

void frmcolls::setcompoundcaption(const std::string& name) { label3_->setText(platform::toQString(name)); }
void frmcolls::clearsheet() { picture1_->clear(); }
// The sheet is drawn by the sheet editor; until it draws here the canvas is
// repainted as it stands.
void frmcolls::displayupdate() { picture1_->update(); }
void frmcolls::showwaste(int k) { tarven::showwaste(session_.project, *grid1_, k); }

void frmcolls::end() {
    if (ended_) return;
    ended_ = true;
    hide();
    if (endProgram) endProgram();
}

} // namespace tarven::app
