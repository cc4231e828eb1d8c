/*
 * Builds and runs the main window: a drawing canvas with tabs, a column of buttons beside it, a
 * row below it, and the menus. The constructor derives one scale from the screen, creates the
 * controls, then the drawing and sheet objects that work on the canvas, and registers the window
 * with the session, through which other code reaches it. load() then fills and shows it and acts
 * on the command line. Positions are kept in twips and pass through the scale; layoutControls()
 * applies them again after each resize or window state change. Every way out meets in end(), which
 * acts once.
 */
#include "app/ui/frmcolls.h"
#include "reports/unitbalance/unitinput.h"

#include "core/mapposition.h"
#include "engine/driver.h"
#include "exchange/sheetimports.h"
#include "exchange/ui/frmquorwait.h"
#include "exchange/ui/mosketactions.h"
#include "reports/unitbalance/ui/balanceaction.h"
#include "reports/summaries/ui/listingactions.h"
#include "reports/summaries/ui/paramlistingactions.h"
#include "reports/summaries/ui/plantactions.h"
#include "session/compoundcommands.h"
#include "unitinput/ui/bubbleburstwindow.h"
#include "unitinput/ui/propsheetmenus.h"
#include "core/wastegrid.h"
#include "platform/qt/qtgrid.h"
#include "platform/qt/qtplatform.h"
#include "session/projectcommands.h"
#include "session/wasteediting.h"
#include "sheet/commands.h"
#include "sheet/links.h"
#include "sheet/unitdefaults.h"
#include "platform/qt/twips.h"
#include "platform/qt/windowplace.h"

#include <QAction>
#include <QApplication>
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
#include <QMouseEvent>
#include <QPixmap>
#include <QSignalBlocker>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextOption>

#include <algorithm>
#include <cstdio>

namespace tarven::app {

namespace {

// Sizes of the controls, in twips.
// The canvas spans the screen extent that the sheets' map settings scale to.
constexpr int kCanvasWidth = static_cast<int>(mapScreenWidth);
constexpr int kCanvasHeight = static_cast<int>(mapScreenHeight);
constexpr int kColumnWidth = 850;
constexpr int kListWidth = 2950;
constexpr double kShapeWidth = sheet::activeTypeBoxWidth;
constexpr double kShapeHeight = sheet::activeTypeBoxHeight;
constexpr int kBottomHeight = 255;
// The extent of the unmaximised window: the canvas, the column beside it,
// the row of buttons below it, and an allowance for the menu bar.
constexpr double kClientWidth = kCanvasWidth + 30 + kColumnWidth + 60;
// The width and height here use the same terms as the minimum size that layoutControls() gives the
// central widget. A changed gap or margin has to be changed in both places, or the scale is worked
// out for a window of another size.
constexpr double kClientHeight = kCanvasHeight + 125 + kBottomHeight + 120;
constexpr double kMenuAllowance = 360;

// The controls' font: DejaVu Sans at this size (points, at layout scale 1),
// at which every caption fits its control.
constexpr double kControlFontPoints = 6.5;
const char* const kControlFont = "DejaVu Sans";

// The active compound's name in the narrow column beside the canvas: a name
// wider than the column (tetrachloroethylene) breaks where it must, within a
// word too, so that none of it is cut off at the column's edge.
class CompoundNameLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Paints the text itself instead of leaving it to QLabel, because the label's own word wrap
    // has no mode that breaks inside a word. The frame therefore has to be drawn here as well, and
    // the alignment, pen colour and contents rectangle are taken from the label so that its usual
    // settings still count.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        drawFrame(&p);
        QTextOption o(alignment());
        o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        p.setPen(palette().color(foregroundRole()));
        p.drawText(QRectF(contentsRect()), text(), o);
    }
};

// A button whose caption wraps at blanks when its height holds two lines.
class CaptionButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // Paints in two passes: the style draws the button with an empty caption, then the caption is
    // drawn over it with word wrap. Without clearing option.text the caption would appear twice,
    // once on a single line and once wrapped.
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        p.drawControl(QStyle::CE_PushButton, option);
        // Since the caption is not drawn by the style, its greyed look has to be chosen here from
        // the enabled state.
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.drawText(frmcolls::captionRect(this), Qt::AlignCenter | Qt::TextWordWrap, text());
    }
};

// A sheet tab: a left click shows its sheet; a right press asks for the
// sheet's settings.
class TabLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> clicked;
    // Called on the press, while clicked waits for the release. Either callback may be left empty.
    std::function<void()> rightPressed;

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::RightButton && rightPressed) rightPressed();
        QLabel::mousePressEvent(e);
    }
    // A click counts only when the left button is let go inside the tab, so a press can be taken
    // back by dragging off the tab before releasing.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && clicked) clicked();
        QLabel::mouseReleaseEvent(e);
    }
};

// Makes a button that never takes the keyboard focus, so that pressing it leaves the focus in the
// text field or canvas that had it. The parent owns the button.
QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new CaptionButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// surface_ keeps the address of image_, so image_ must stay the same member object for the
// canvas's whole life; resizeEvent() assigns a new image to it rather than replacing the object.
// Mouse tracking delivers moves with no button held, which a readout under a resting pointer
// depends on. The opaque attribute tells Qt not to erase the background first, which holds because
// paintEvent() fills the whole rectangle.
SheetCanvas::SheetCanvas(QWidget* parent) : QWidget(parent), surface_(&image_) {
    setObjectName(QStringLiteral("Picture1"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    surface_.changed = [this] { update(); };
}

// The three pointer handlers pass on the position in widget pixels, not twips, and do nothing of
// their own when the callback is empty. The base handler then leaves the event to the parent
// widget.
void SheetCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (pointerMoved) pointerMoved(event->position());
    QWidget::mouseMoveEvent(event);
}

void SheetCanvas::mousePressEvent(QMouseEvent* event) {
    if (pointerPressed) pointerPressed(event->position(), event->button());
    QWidget::mousePressEvent(event);
}

void SheetCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (pointerReleased) pointerReleased(event->position());
    QWidget::mouseReleaseEvent(event);
}

// QWidget's default handler would treat a double click as another press and call
// mousePressEvent(). Swallowing it means that a double click reports one press, but two releases,
// so a release can arrive without a press of its own.
void SheetCanvas::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void SheetCanvas::clear() { surface_.clear(); }

// Hiding the picture also wipes it. Showing it again without drawing it anew therefore puts a
// fully transparent layer over the drawing.
void SheetCanvas::showPicture(bool shown) {
    pictureShown_ = shown;
    if (!shown) picture_.fill(Qt::transparent);
    update();
}

// Tells the drawing surface its scale and extent and then resizes the widget. The images are not
// touched here; they get their new pixel size in resizeEvent(), which Qt sends only when the size
// really changes.
void SheetCanvas::setExtent(double widthTwips, double heightTwips, const platform::TwipScale& scale) {
    surface_.setPixelsPerTwip(scale.pixelsPerTwip());
    surface_.setExtent(widthTwips, heightTwips);
    resize(scale.px(widthTwips), scale.px(heightTwips));
}

// Layers from bottom to top: white, the drawing, then the picture. The picture is transparent
// where nothing was drawn, so the drawing shows through it and is intact once the picture is taken
// away.
void SheetCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, image_);
    if (pictureShown_) p.drawImage(0, 0, picture_);
}

void SheetCanvas::resizeEvent(QResizeEvent*) {
    // What is drawn stays; a larger canvas gains white space.
    const QSize size = this->size().expandedTo(QSize(1, 1));
    // The size is at least 1 by 1, because a QImage of no size is null and cannot be painted on.
    // The drawing gets an opaque format on white, the picture one with alpha on transparent, as
    // paintEvent() lays one over the other. Both are copied from the top-left corner, so a smaller
    // canvas loses what lay beyond its new right and bottom edges.
    QImage grown(size, QImage::Format_RGB32);
    grown.fill(Qt::white);
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The inner block ends both painters before the images are assigned below; an image must
        // not be handed over while a painter is still active on it.
        QPainter p(&grown);
        if (!image_.isNull()) p.drawImage(0, 0, image_);
        QPainter q(&layer);
        if (!picture_.isNull()) q.drawImage(0, 0, picture_);
    }
    image_ = grown;
    picture_ = layer;
}

double frmcolls::windowWidthTwips() { return kClientWidth; }
double frmcolls::windowHeightTwips() { return kClientHeight + kMenuAllowance; }

double frmcolls::layoutScaleFor(double availableWidth, double availableHeight, double dpi) {
    return platform::layoutScale(availableWidth, availableHeight, dpi, windowWidthTwips(), windowHeightTwips());
}

// The room for a caption inside a button, in pixels and not twips: 3 less at the left and right, 2
// less at the top and bottom. A button of 85 by 49 pixels leaves 79 by 45. CaptionButton paints in
// this rectangle, so a check that a caption fits has to measure against the same one.
QRect frmcolls::captionRect(const QWidget* button) { return button->rect().adjusted(3, 2, -3, -2); }

// Takes twips and converts each value by itself, so coordinates given to it must not be in pixels
// already.
void frmcolls::place(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(scale_.px(left), scale_.px(top), scale_.px(width), scale_.px(height));
}
// moveLeft() and moveTop() convert only the coordinate that changes and keep the other in pixels
// as it is. Repeated layouts thus do not add up rounding errors in the coordinate that is left
// alone.
void frmcolls::moveLeft(QWidget* w, double left) { w->move(scale_.px(left), w->y()); }
void frmcolls::moveTop(QWidget* w, double top) { w->move(w->x(), scale_.px(top)); }

// The order of the steps matters. The scale and the font come before buildControls(), which places
// everything by them; the drawing needs the canvas made there, and the sheet needs the drawing.
// The menus and the first layout come after these, and the session is pointed at the window last,
// when there is a complete window to call.
frmcolls::frmcolls(Session& session, QWidget* parent) : QMainWindow(parent), session_(session) {
    setObjectName(QStringLiteral("frmcolls"));
    setWindowTitle(QStringLiteral("Wastewater Collection and Treatment Units"));
    // Every window the program opens over this one shows over it.
    qApp->installEventFilter(new platform::OwnedWindowPlacer(this));
    // Pixels per twip: the screen's dots per inch / 1440, times the layout
    // scale at which the window fills most of the screen.
    if (QScreen* sc = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect avail = sc->availableGeometry();
        const double dpi = sc->logicalDotsPerInch();
        layoutScale_ = layoutScaleFor(avail.width(), avail.height(), dpi);
        // For example, 96 dots per inch and a layout scale of 1.5 give 96 / 1440 * 1.5 = 0.1
        // pixels per twip, so the column of 850 twips is 85 pixels wide. Without any screen,
        // scale_ and layoutScale_ keep their initial values.
        scale_ = platform::TwipScale(dpi / 1440.0 * layoutScale_);
    }
    QFont f(QString::fromLatin1(kControlFont));
    // The font grows by the same factor as the controls, so a caption that fits at scale 1 also
    // fits at others: at 1.5 the size is 9.75 points.
    f.setPointSizeF(kControlFontPoints * layoutScale_);
    setFont(f);
    buildControls();
    drawing_ = std::make_unique<sheet::SheetDrawing>(session_, picture1_->surface());
    sheet_ = std::make_unique<sheet::Sheet>(session_, *drawing_, static_cast<sheet::SheetWindow&>(*this));
    buildEditor();
    buildMenus();
    addParamTools();
    coverReadout();
    layoutControls();
    // From here on the session's calls for the calculation window, the view and the biorate item
    // reach this object. The destructor has to undo each of these assignments.
    session_.calcwindow = this;
    session_.view = this;
    session_.compoundestimates.windows.biorate = &biorateitem_;
}

// Takes the window out of the session so that no pointer to it is left behind. Each pointer is
// reset only if it still points here, since another window may have registered itself in the
// meantime. The window and view fall back to the headless objects, so callers always find
// something to call; the biorate item falls back to null.
frmcolls::~frmcolls() {
    delete readoutcover_;
    if (session_.calcwindow == this) session_.calcwindow = &session_.headlesswindow;
    if (session_.view == this) session_.view = &session_.headlessview;
    if (session_.compoundestimates.windows.biorate == &biorateitem_) session_.compoundestimates.windows.biorate = nullptr;
}

// Answers false until buildMenus() has made the action.
bool frmcolls::BiorateItem::checked() const { return action != nullptr && action->isChecked(); }

// Creates the controls as children of one central widget, which owns them, and gives each its
// first size and place. Many start hidden and are shown later by load(), the sheet or a command.
// The sizes set here are kept, while layoutControls() moves the controls whose place depends on
// the canvas. Connections made here may use sheet_ only inside their lambdas, because it does not
// exist yet.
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
    // Escape goes to the same handler as the button, but only while the button carries the running
    // caption; at other times it would start a calculation. The caption thus serves as state, and
    // a different text set during a run would switch Escape off.
    connect(escape, &QShortcut::activated, this, [this] {
        if (command5_->text() == QString::fromLatin1(updatebutton::running)) totalcalculate();
    });
    command5_->hide(); // shown once the sheet is cleared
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

    for (int i = 0; i < 7; ++i) {
        // A null caption leaves that entry of command8_ null. Entries 0 to 4 and 6 are used
        // without a check below and in layoutControls(), so these must have a caption; only 5 may
        // go without one.
        const char* caption = command8captions[static_cast<std::size_t>(i)];
        if (!caption) continue;
        // The buttons of the array share one object name and are told apart by their "index"
        // property.
        command8_[static_cast<std::size_t>(i)] = button(central, "Command8", QString::fromLatin1(caption));
        command8_[static_cast<std::size_t>(i)]->setProperty("index", i);
    }
    command8_[4]->hide();
    command8_[6]->hide();
    // The tips of the buttons beside and below the canvas.
    const std::pair<QPushButton*, const char*> tips[] = {
        {command1_, "Click here to select active unit type from a list."},
        {command3_, "Toggle for three draw modes."},
        {command9_, "Edit flow diversion lines.  Use scroll bar below to change diversion unit for this option."},
        {command8_[0], "use this to specify a downstream unit for the unit exit wastewater."},
        {command8_[1], "use this to specify the unit exit wastewater as a special  waste stream."},
        {command8_[2], "Updates the connections for the active unit on the screen.  This is used after drag and drop "
                       "when moving end of unit lines."},
        {command8_[3], "Press this to straighten the display vertically and horizontally."},
        {command8_[4], "Delete the selected unit."},
    };
    for (const auto& [b, tip] : tips) b->setToolTip(QString::fromLatin1(tip));

    text10_ = new QLineEdit(central);
    text10_->setObjectName(QStringLiteral("Text10"));
    command20_ = button(central, "Command20", QStringLiteral("No wastes to unit"));
    command20_->hide();

    shape1_ = new QFrame(central);
    shape1_->setObjectName(QStringLiteral("Shape1"));
    shape1_->setFrameShape(QFrame::Box);
    // The frame stands over the canvas, so the mouse has to pass through it for clicks inside the
    // box to reach the canvas.
    shape1_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label10_ = new QLabel(central);
    label10_->setObjectName(QStringLiteral("Label10"));
    label8_ = new QLabel(central);
    label8_->setObjectName(QStringLiteral("Label8"));
    label3_ = new CompoundNameLabel(central);
    label3_->setObjectName(QStringLiteral("Label3"));
    label3_->setWordWrap(true);
    label3_->hide(); // shown once the sheet is cleared
    // The active type's name under its box; shown once the sheet is cleared.
    label5_ = new QLabel(central);
    label5_->setObjectName(QStringLiteral("Label5"));
    label5_->setWordWrap(true);
    label5_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label5_->hide();
    // The sheet's title; shown once the sheet is cleared.
    text1_ = new QLineEdit(central);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setToolTip(QStringLiteral(
        "Title of this sheet.  Only 40 letters saved. put custom sheet label at end with \"|\"tab info."));
    text1_->hide();
    // sheet_ is still null at this point, so the title must not be changed before the constructor
    // has made the sheet. Later changes made by the program go through setTitleText(), which keeps
    // this signal quiet.
    connect(text1_, &QLineEdit::textChanged, this,
            [this](const QString& t) { sheet_->Text1Change(platform::fromQString(t)); });
    label2_ = new QLabel(central);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setProperty("index", 0);
    label2_->hide();
    frame3_ = new sheet::SheetMapFrame(session_, central);
    frame3_->activeUnitCaption = [this] { return platform::fromQString(label2_->text()); };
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
    // The sheet tabs, hidden until the sheet is cleared, and the scratch tab.
    for (int i = 0; i < 8; ++i) {
        auto* l = new TabLabel(QStringLiteral(" sheet %1 ").arg(i + 1), central);
        l->setObjectName(QStringLiteral("Label6"));
        l->setProperty("index", i);
        l->setFrameShape(QFrame::Box);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l->setAutoFillBackground(true);
        l->setToolTip(QStringLiteral("Click to show the sheet. Right click to open sheet edit menu."));
        l->clicked = [this, i] { sheet_->Label6Click(i); };
        // The right button on any tab opens the map settings of the sheet shown.
        l->rightPressed = [this] { frame3_->open(); };
        l->hide();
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
    place(label5_, 0, kShapeHeight + kBottomHeight, kShapeWidth, 510);
    place(label8_, 60, 0, 4000, kBottomHeight);
    for (int i = 0; i < 8; ++i)
        place(label6_[static_cast<std::size_t>(i)], sheet::firstTabLeft + i * 1100, 0, 1050, kBottomHeight);
    place(text1_, 60, 60, 4500, 285);
    place(label2_, 60, 420, 1000, kBottomHeight);
    frame3_->move(scale_.px(120), scale_.px(420));

    // What stands over the canvas is drawn above it.
    for (QWidget* w : {static_cast<QWidget*>(shape1_), static_cast<QWidget*>(label10_), static_cast<QWidget*>(label5_),
                       static_cast<QWidget*>(label8_), static_cast<QWidget*>(list1_), static_cast<QWidget*>(list2_),
                       static_cast<QWidget*>(list3_), static_cast<QWidget*>(command20_)})
        w->raise();
    // Each raise() puts its widget above all its siblings, so the order of the calls is the
    // stacking order. The tabs and the title go above the boxes and lists raised before them, and
    // the progress label and bar, raised at the very end, lie over everything else made here.
    for (QLabel* l : label6_) l->raise();
    text1_->raise();
    buildProjectControls(central);
    buildReadoutLabel(central);
    place(label9_, 0, 0, 3000, kBottomHeight);
    // The progress bar starts with no width; setprogresswidth() widens it and keeps the height
    // given here.
    place(label22_, 0, 0, 0, kBottomHeight);
    label9_->raise();
    label22_->raise();
}

// Builds the menu bar. The object names are more than labels: applyMenuStates() finds actions by
// them to show, hide or enable them, and addReports() finds the View and Units menus by theirs.
// Renaming one here without its counterpart silently breaks that lookup.
void frmcolls::buildMenus() {
    QMenuBar* bar = menuBar();
    auto item = [](QMenu* menu, const char* name, const char* caption) {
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
    QAction* importunits = item(file, "cmdimportspreadsheet", "Import units spreadsheet .txt file");
    connect(importunits, &QAction::triggered, this,
            [this] {
                // Units are placed on the canvas as it is drawn now.
                const exchange::CanvasExtent canvas{picture1_->widthTwips(), picture1_->heightTwips()};
                const exchange::ImportResult r =
                    exchange::cmdimportspreadsheet(session_, [this] { sheet_->Label6Click(0); }, canvas);
                // Units read over the project's own: the window lets go of
                // the units it showed.
                if (r.records > 0) releaseunits(session_);
            });
    QAction* importcompounds = item(file, "cmdcompdimporttxt", "import compounds spreadsheet .txt file");
    connect(importcompounds, &QAction::triggered, this, [this] { exchange::cmdcompdimporttxt(session_); });
    QAction* importwastes = item(file, "cmdwasteimporttxt", "import waste spreadsheet .txt file");
    connect(importwastes, &QAction::triggered, this, [this] { exchange::cmdwasteimporttxt(session_); });
    // The sewer-model exchange: File "Save as Quorvane input file", View "Quorvane output files".
    exchange::ui::addsewerexchangeactions(*file, *view, session_, [this] {
        if (reporthost_) reporthost_->showreport();
    }, this);
    // The predecessor project import and its conversion log.
    exchange::ui::addmosketactions(*file, session_, [this] { sheet_->Label6Click(0); }, this);

    QAction* recon = item(units, "cmdrecon", "Reconnect units");
    connect(recon, &QAction::triggered, this, [this] { sheet::reconnectunits(session_); });
    QAction* walk = item(units, "cmdwalk", "Walk through");
    connect(walk, &QAction::triggered, this, [this] { cmdwalk(); });
    // "optimize": the optimization window, not modal.
    connect(item(units, "cmdoptimize", "optimize"), &QAction::triggered, this, [this] {
        // The report host is looked up when the window calls back and not when the menu is built,
        // since addReports() creates it only later. Until then a request to show the report does
        // nothing.
        analysis::ui::FrmOptzp::show(optimize_, analysis::ui::FrmOptzp::Context{session_, [this] {
                                                                                   if (reporthost_)
                                                                                       reporthost_->showreport();
                                                                               }, {}},
                                     this);
    });
    // "tank dispersion": the dispersion window, not modal.
    connect(item(units, "cmdtankdisp", "tank dispersion"), &QAction::triggered, this, [this] {
        analysis::ui::FrmDiff::show(dispersion_,
                                    analysis::ui::FrmDiff::Context{session_, drawing_->printer, [this] {
                                                                       if (reporthost_) reporthost_->showreport();
                                                                   }},
                                    this);
    });
    item(units, "cmdshowmap", "map position");
    QAction* comments = item(units, "cmdspeds", "comments for units");
    comments->setProperty("index", 1);
    comments->setVisible(false); // never shown

    // The outer list gives the order in the menu, the inner table the caption. A name that the
    // table does not hold adds no item and raises no error.
    for (const char* n : {"cmdgenproperties", "cmdupdatedatabase", "cmdthreementhods", "cmdallHldatabase", "cmduniface",
                          "cmddiffusion", "cmdevaporation", "cmdproctank", "cmdstorage"})
        for (const MenuItemState& m : edition3menus())
            if (std::string_view(m.name) == n) item(waste, m.name, m.caption);
    // The item exists only if the table above supplied it, hence the null check before connecting.
    if (QAction* burst = waste->findChild<QAction*>(QStringLiteral("cmddiffusion")))
        connect(burst, &QAction::triggered, this, [this] {
            // sheetmaygo() has to come first: propertydialog() turns the dialog to another store,
            // and values typed but not stored would be lost without a question.
            if (sheetmaygo()) unitinput::ui::cmddiffusion(*propertydialog(burststore_));
        });
    // Its click toggles its check mark.
    biorateitem_.action = item(waste, "cmdunifacbio", "UNIFAC biorate correlation");
    // Qt flips the mark by itself on each click, and BiorateItem::checked() reads it directly, so
    // no handler is needed to carry the setting to the session.
    biorateitem_.action->setCheckable(true);
    for (const char* n : {"cmdyyy", "cmdwastereport", "cmddetailedfr", "cmddispinput", "cmdcompoundstructures",
                          "cmdemisspotential"})
        for (const MenuItemState& m : edition3menus())
            if (std::string_view(m.name) == n) item(view, m.name, m.caption);

    buildRangeMenus(centralWidget(), file, units, view);
    buildDisplayModeMenu(display);
    QAction* arrows = item(display, "cmdarrows", "Show line flow direction");
    arrows->setCheckable(true);
    // The mark starts set because load() starts with showarrows at 1. Qt flips the mark at each
    // click, so the two starting values have to agree for the mark to tell the truth.
    arrows->setChecked(true);
    connect(arrows, &QAction::triggered, this, [this] { sheet::cmdarrows(session_, *sheet_); });

    buildProjectMenus();

    // The settings sheets on the property window.
    unitinput::ui::addsettingsactions(*file, *units, session_,
                                      [this] { return sheetmaygo() ? propertydialog(sheetstore_) : nullptr; });

    QAction* ret = bar->addAction(QStringLiteral("Return"));
    ret->setObjectName(QStringLiteral("cmdreturn"));
    connect(ret, &QAction::triggered, this, [this] { cmdreturn(); });
    buildEditorMenus();
}

unitinput::ui::FrmProperty* frmcolls::propertydialog(unitinput::SheetStore& store) {
    // The dialog is given routedstore_ and never the store itself; which store it works on is
    // decided by this target. It is set before the dialog is loaded, and the store passed in has
    // to outlive the dialog's use of it.
    routedstore_.target = &store;
    unitinput::ui::FrmProperty::Context context{session_, routedstore_};
    context.showReport = [this] {
        if (reporthost_) reporthost_->showreport();
    };
    // OK and Cancel take away the delete and view buttons of the diversion
    // the dialog was opened for, so that a later press cannot delete a unit
    // whose dialog is gone.
    context.hooks.hidePopupButtons = [this] {
        setBottomButton(4, {}, false);
        setBottomButton(6, {}, false);
    };
    return unitinput::ui::FrmProperty::load(property_, context, this);
}

// Lets a visible property sheet catch up with its unit: first the dialog's data, then the window
// that shows them. With no dialog, or a hidden one, it does nothing.
void frmcolls::followsheet() {
    if (!property_ || !property_->dialog().visible) return;
    property_->dialog().followunit();
    property_->refresh();
}

void frmcolls::followeditors() {
    followsheet();
    // Works for the three unit windows alike, as each offers form().follow() and refresh(). A
    // window that is not there gives a null pointer and is skipped.
    auto follow = [](auto* w) {
        if (!w) return;
        w->form().follow();
        w->refresh();
    };
    follow(condenser_.data());
    follow(airstrip_.data());
    follow(stripper_.data());
}

// Asks whether the property dialog may be used for something else. The answer is true when there
// is no dialog, when nothing is typed in it, or when the user agrees to lose what is typed. On a
// refusal the dialog is brought to the front, so that the user sees what is still open, and the
// caller must leave it alone.
bool frmcolls::sheetmaygo() {
    if (!property_ || !property_->dialog().typed()) return true;
    // Done before the question, so that the message names the place where the sheet's unit is now.
    followsheet();
    const unitinput::PropertyDialog& d = property_->dialog();
    const std::string place = unitinput::sheetplace(session_, d.owner);
    // An owner without a place is named by the dialog's caption in quotes.
    const std::string of = place.empty() ? "\"" + d.caption + "\"" : place;
    if (session_.platform.messages.confirm("The property sheet of " + of +
                                               " holds values typed but not stored (its OK stores them).\n"
                                               "Open the other sheet and lose them?",
                                           "Properties Input Form"))
        return true;
    property_->show();
    property_->raise();
    property_->activateWindow();
    return false;
}

// True only for a visible sheet whose owner has scope 0 and whose unit is n now. An owner of
// another scope does not match, whatever its number, and a hidden dialog does not count even if it
// still holds that unit.
bool frmcolls::propertySheetOf(int n) const {
    if (!property_ || !property_->dialog().visible) return false;
    const unitinput::SheetOwner& owner = property_->dialog().owner;
    return owner.scope == 0 && unitinput::sheetunit(session_.project, owner) == n;
}

void frmcolls::setwaterspecs() {
    // A unit window opens beside the sheet on show, which stays with its
    // unit; the sheet asked for again comes forward as it is; another sheet
    // takes its place only when nothing typed in it is lost.
    if (unitinput::editorfor(session_) == unitinput::UnitEditor::Sheet && property_ && property_->dialog().visible) {
        // Brings the owner up to date before it is compared with the unit asked for; a comparison
        // with an outdated owner could open the same sheet again or leave the wrong one in front.
        followsheet();
        if (unitinput::sameeditor(session_, property_->dialog().owner)) {
            property_->show();
            property_->raise();
            property_->activateWindow();
            return;
        }
        if (!sheetmaygo()) return;
    }
    // Reached only after the user has let go of typed values, so a refusal above leaves before any
    // request is made. The answer names the editor to open and carries its sheet or unit; with
    // None nothing opens. The three unit windows each have their own pointer, so opening one does
    // not touch the property sheet.
    unitinput::EditorRequest r = unitinput::setwaterspecs(session_);
    switch (r.editor) {
    case unitinput::UnitEditor::None:
        break;
    case unitinput::UnitEditor::Sheet:
        unitinput::ui::showsheet(*propertydialog(sheetstore_), r.sheet);
        break;
    case unitinput::UnitEditor::Condenser:
        unitinput::ui::FrmCondenser::open(condenser_, {session_, formprinter_}, r.unit, this);
        break;
    case unitinput::UnitEditor::AirStripper:
        unitinput::ui::FrmAirStrip::open(airstrip_, {session_}, r.unit, this);
        break;
    case unitinput::UnitEditor::SteamStripper:
        unitinput::ui::FrmStripper::open(stripper_, {session_, formprinter_}, r.unit, this);
        break;
    }
}

// Returns false, without opening anything, until addReports() has been called with sums that are
// not null. True means that the diagram was asked for.
bool frmcolls::showBalanceDiagram() {
    if (!reporthost_ || !reportsums_ || !formprinter_) return false;
    reports::ui::showbalancediagram(reports::ReportContext{session_, *reporthost_, *reportsums_}, *formprinter_, form1_,
                                    this);
    return true;
}

// Connects printing and reports to the window. Only the first call counts: once the host exists, a
// later call returns at once, even with another printer or other sums. The window keeps pointers
// to both and uses them at later clicks, so they must outlive it. The menus must exist already,
// which they do once the constructor is done.
void frmcolls::addReports(platform::Printer& printer, reports::SystemSums* sums) {
    if (reporthost_) return;
    formprinter_ = &printer;
    reportsums_ = sums;
    reporthost_ = std::make_unique<reports::ui::WindowReportHost>(
        *this, session_,
        tarven::ui::FrmDisplay::Context{
            session_.report, session_.platform, printer, reportsettings_,
            // Looked up at each use: the report window outlives projects,
            // and the folder settings may change.
            [&s = session_]() -> double& {
                return s.calc.parmlist[static_cast<std::size_t>(unitinput::unitHelpElement)];
            },
            [&s = session_] { return s.databases.datafolder; }, [&s = session_] { return s.databases.workfolder; }},
        reports::ui::WindowReportHost::Hooks{[this](int i) { sheet_->Label6Click(i); },
                                             [this] { reportlistclick(session_); }});
    addDatabaseTools();
    // Without sums the report window and the database tools still work, but none of the report
    // items below are added.
    if (!sums) return;
    QMenu* view = menuBar()->findChild<QMenu*>(QStringLiteral("mnuview"));
    if (!view) return;
    const reports::ReportContext context{session_, *reporthost_, *sums};
    reports::ui::addsummaryactions(*view, context);
    reports::ui::addbalanceaction(*view, context, balancerecords_);
    // The listings of units, lines, wastes and air flows from the stored results.
    reports::ui::addlistingactions(*view, context);
    // The activated sludge summary, the material balance, the detailed unit
    // calculations, the line listings and the database scans.
    // The detailed calculations and the input values list each
    // unit's inputs as the unit input listing writes them.
    reports::ui::addplantactions(*view, context, [](Session& s, const reports::InputListingRequest& q) {
        using Kind = reports::InputListingRequest::Kind;
        // Maps the report's request to the listing's own kinds; anything other than Unit and
        // GeneralDefaults ends as GeneralDefaults2, so a kind added to the request needs a case
        // here.
        const reports::ListingOf what = q.kind == Kind::Unit              ? reports::ListingOf::Unit
                                        : q.kind == Kind::GeneralDefaults ? reports::ListingOf::GeneralDefaults
                                                                          : reports::ListingOf::GeneralDefaults2;
        reports::unitinputlisting(s, what, q.unit);
    });
    // The parameter database listing and the unit forms.
    if (QMenu* units = menuBar()->findChild<QMenu*>(QStringLiteral("mnuunits")))
        reports::ui::addparamlistingactions(*units, *view, context);
}

void frmcolls::applyMenuStates() {
    for (const MenuItemState& m : menustates(session_.build)) {
        // The search goes through all submenus and returns every action with the name, so one
        // entry sets all items that share it. A name without an action is passed over.
        for (QAction* a : menuBar()->findChildren<QAction*>(QString::fromLatin1(m.name))) {
            a->setVisible(m.visible);
            a->setEnabled(m.enabled);
        }
    }
}

// Brings the finished window into its starting state; it is called after construction. The command
// line comes last, because a mode may load a project or run at once and needs the menus,
// databases, type list and waste grid ready. The mode is returned so that the caller knows what
// was asked for.
CommandMode frmcolls::load() {
    MainWindowState& w = session_.window;
    // The canvas is the drawing surface, with flow arrows and icons at their own size.
    w.showarrows = 1;
    w.iconscale = 1;
    applyMenuStates(); // the menus of the build's edition
    // The parameter database is opened again.
    std::string why;
    // A database that cannot be opened is reported with its path and the reason, but does not stop
    // the start-up.
    if (!session_.databases.params.open(session_.databases.datafolder, &why))
        session_.platform.messages.inform(session_.databases.datafolder + ParamDatabase::kFileName + ": " + why);
    // New units are of type 3, on sheet 1.
    w.activeunittype = 3;
    w.currentsheet = 1;
    // The unit-type list.
    session_.loadunittypes();
    // Cleared first, so that a second load does not list the types twice.
    list1_->clear();
    for (const std::string& name : w.unittypes) list1_->addItem(platform::toQString(name));
    // The sheet tabs' captions.
    sheet_->highlight();
    // The window is shown, centred on its screen, unless an unattended mode runs.
    const CommandMode mode = commandmode(session_.commandline);
    if (mode != CommandMode::Auto && mode != CommandMode::AutoNamed) {
        centreOnScreen();
        show();
        centreOnScreen(); // the frame's size is known once shown
    }
    // Comes after show(), because showing the window delivers pending resize events, and the
    // picture gets its pixels in the canvas's resizeEvent(). In the two modes that show no window
    // the picture may still be null, and the call then returns without drawing.
    drawStartScreen();
    // The empty waste grid.
    rebuildwastegrid(session_);
    // The active type's icon in its box.
    sheet::SheetDrawing& d = *drawing_;
    d.drawunit(w.activeunittype, d.activeTypeIconX(), d.activeTypeIconY(), 0);
    label5_->setText(platform::toQString(d.activeTypeCaptions().label5));
    // Sheet tabs and project label at the foot of the canvas.
    const double h = picture1_->heightTwips();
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
            // Without a runMode handler the program ends here, with the window hidden again. Load
            // is the exception and leaves the window open for use.
            if (mode != CommandMode::Load) end();
        }
    }
    return mode;
}

void frmcolls::drawStartScreen() {
    // The start screen is a picture over the drawing, until the sheet is cleared.
    QImage& img = picture1_->picture();
    if (img.isNull()) return;
    img.fill(Qt::transparent);
    const double k = scale_.pixelsPerTwip();
    // Has to come before any font measuring: QFontMetricsF measures at the resolution of the image
    // it is given, so a later change would make the measured widths differ from the drawn ones.
    platform::setTwipResolution(img, k);
    const double W = picture1_->widthTwips();
    const double H = picture1_->heightTwips();
    // Times New Roman 18 bold, or the nearest serif face the system has;
    // a wider stand-in is made smaller until every line fits the canvas.
    QFont f;
    f.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    f.setPointSizeF(18);
    f.setBold(true);
    const char* const lines[] = {"Mouse click on this screen to begin.", "Press [F1] for help. ",
                                 "Use right click for context sensitive help."};
    const double lefts[] = {W / 8, W / 5, W / 10};
    // The smallest ratio of room to text width over the three lines, so that all shrink alike; it
    // starts at 1, so the text is never enlarged. With W = 9600 the first line starts at 1200 and
    // has 9600 - 120 - 1200 = 8280 twips. At 0.1 pixels per twip that is 828 pixels; a text 920
    // pixels wide gives 0.9, and the font becomes 16.2 points.
    double fit = 1;
    {
        const QFontMetricsF fm(f, &img);
        for (int i = 0; i < 3; ++i)
            fit = std::min(fit, (W - 120 - lefts[i]) * k / fm.horizontalAdvance(QString::fromLatin1(lines[i])));
    }
    f.setPointSizeF(18 * fit);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(f);
        p.setPen(Qt::black);
        // Measured again, since the font may have become smaller; the old metrics would put the
        // lines too far apart.
        const QFontMetricsF fm(f, &img);
        // Text is placed by its top-left corner; each print moves one line down.
        auto print = [&](double x, double y, std::string_view text) {
            // drawText() takes the baseline, so the ascent is added to get from the top edge to
            // it. x and y are in twips, the font's measures in pixels, which is why the returned
            // next line divides the height by k.
            p.drawText(QPointF(x * k, y * k + fm.ascent()), QString::fromLatin1(text.data(), static_cast<int>(text.size())));
            return y + fm.height() / k;
        };
        print(W / 8, H - 3500, versionCaption);
        double y = print(lefts[0], H - 3000, lines[0]);
        y = print(lefts[1], y, lines[1]);
        print(lefts[2], y, lines[2]);
    }
    picture1_->showPicture(true);
    // The drawing's own font: the canvas font at 8 points, black.
    platform::QtImageCanvas& c = picture1_->surface();
    c.setPosition(W / 2, H - 500);
    c.setFontName("DejaVu Serif");
    c.setFontSize(8);
    c.setFontBold(false);
    c.setForeColor(platform::black);
}

// Sizes the window to its contents and centres it, title bar and borders included. A maximised
// window is left alone, as moving it would spoil its state.
void frmcolls::centreOnScreen() {
    QScreen* sc = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!sc || isMaximized()) return;
    adjustSize();
    const QRect avail = sc->availableGeometry();
    QRect frame = frameGeometry();
    // The outer frame is what gets centred, and QWidget::move() also places the frame's corner, so
    // its top-left can be passed on unchanged.
    frame.moveCenter(avail.center());
    move(frame.topLeft());
}

// Places everything that depends on the size of the canvas. It can run as often as wanted, because
// each position is worked out anew from cw, ch and x and not from the previous one. Sizes are left
// alone except for the canvas and the minimum size of the central widget. At the end the sheet is
// drawn again.
void frmcolls::layoutControls() {
    double cw = kCanvasWidth, ch = kCanvasHeight;
    double x = 0;
    if (isMaximized() && screen()) {
        const QSize s = screen()->geometry().size();
        const double sw = scale_.twips(s.width()), sh = scale_.twips(s.height());
        // Maximised, the canvas takes the screen less room for the column and for the bars and
        // buttons. A screen of 1920 by 1080 pixels at 0.1 pixels per twip is 19200 by 10800 twips:
        // the canvas becomes 18270 by 8940, and the column starts at 18320 and ends at 19170, 30
        // twips before the edge.
        cw = sw - 930;
        ch = sh - 2 * 930;
        x = sw - 880;
    } else {
        x = scale_.twips(picture1_->x()) + cw + 30;
    }
    picture1_->setExtent(cw, ch, scale_);
    for (QWidget* c : {static_cast<QWidget*>(command1_), static_cast<QWidget*>(command3_),
                       static_cast<QWidget*>(command5_), static_cast<QWidget*>(command16_),
                       static_cast<QWidget*>(command9_), static_cast<QWidget*>(label23_),
                       static_cast<QWidget*>(command8_[6]), static_cast<QWidget*>(hscroll1_),
                       static_cast<QWidget*>(label3_)})
        moveLeft(c, x);
    // The lists are 2950 wide, so they end 50 twips left of the button column and cover the right
    // part of the canvas.
    for (QListWidget* l : {list1_, list2_, list3_}) moveLeft(l, x - 3000);

    moveLeft(shape1_, cw - kShapeWidth);
    moveLeft(label5_, cw - kShapeWidth);
    moveLeft(label10_, cw - 1000);
    moveTop(label8_, ch - 500);
    // These three buttons stand right to left from the canvas edge without touching. With their
    // widths of 1200, 1395 and 1300 they end at cw - 2800, cw - 1380 and cw - 35, so a wider
    // button needs the others moved.
    moveLeft(command8_[2], cw - 4000);
    moveLeft(command8_[3], cw - 2775);
    moveLeft(command8_[4], cw - 1335);
    for (int i = 0; i <= 4; ++i) moveTop(command8_[static_cast<std::size_t>(i)], ch + 125);
    moveTop(text10_, ch + 125);
    // Copies the pixel position of the second list, so it has to follow the loop that moves the
    // lists.
    command20_->move(list2_->x(), command20_->y());
    for (QLabel* l : label6_) moveTop(l, ch - 300);

    // The minimum is set only for the unmaximised window. Taken from the maximised sizes, it would
    // keep the window from returning to its smaller size.
    if (!isMaximized()) {
        centralWidget()->setMinimumSize(scale_.px(x + kColumnWidth + 60), scale_.px(ch + 125 + kBottomHeight + 120));
    }
    // The sheet is drawn again; the start screen, a picture over it, stays.
    if (sheet_) sheet_->displayupdate();
}

// Gives the width in twips in the window's own font, so that the sheet can reckon tab widths in
// the same unit as its other positions.
double frmcolls::textWidth(const std::string& text) const {
    return QFontMetricsF(font()).horizontalAdvance(platform::toQString(text)) / scale_.pixelsPerTwip();
}

// Shows one tab as the sheet describes it: caption, place, width and colour. An index outside the
// array is ignored. The top and the height stay as they are, since those belong to
// layoutControls().
void frmcolls::setTab(int index, const sheet::SheetTab& tab) {
    if (index < 0 || index >= static_cast<int>(label6_.size())) return;
    QLabel* l = label6_[static_cast<std::size_t>(index)];
    const QString caption = platform::toQString(tab.caption);
    l->setText(caption);
    if (index == sheet::scratchTab) return; // it only holds a caption
    l->setGeometry(scale_.px(tab.left), l->y(), scale_.px(tab.width), l->height());
    // The caption's trailing blanks run off the tab's right edge; its
    // letters stand in the middle.
    const double letters = QFontMetricsF(l->font()).horizontalAdvance(QString(caption).remove(QRegularExpression(" +$")));
    // A left indent centres the letters: with 100 pixels of room and letters 60 wide it is 20.
    // Letters wider than the room would give a negative value, which is raised to 0 so that the
    // caption starts at the left edge.
    l->setIndent(std::max(0, static_cast<int>((l->contentsRect().width() - letters) / 2)));
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, tab.white ? QColor(255, 255, 255) : QColor(192, 192, 192));
    l->setPalette(pal);
}

void frmcolls::removeStartScreen() { picture1_->showPicture(false); }

void frmcolls::showEditingControls() {
    for (QWidget* c : {static_cast<QWidget*>(text1_), static_cast<QWidget*>(label5_),
                       static_cast<QWidget*>(command5_), static_cast<QWidget*>(label3_)})
        c->show();
    // Shows the first sheetCount tabs only; any further entry of label6_ stays as it was.
    for (int i = 0; i < sheetCount; ++i) label6_[static_cast<std::size_t>(i)]->show();
}

void frmcolls::showActiveTypeBox(const sheet::ActiveTypeCaptions& captions) {
    label10_->setText(platform::toQString(captions.label10));
    label5_->setText(platform::toQString(captions.label5));
    for (QWidget* c : {static_cast<QWidget*>(shape1_), static_cast<QWidget*>(label8_), static_cast<QWidget*>(label10_)})
        c->show();
}

void frmcolls::setTitleText(const std::string& text) {
    // Blocks textChanged while the program sets the title; otherwise Text1Change() would run as if
    // the user had typed the text.
    const QSignalBlocker quiet(text1_);
    text1_->setText(platform::toQString(text));
}

void frmcolls::hideTypeList() { list1_->hide(); }

void frmcolls::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    layoutControls();
}

void frmcolls::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // layoutControls() asks isMaximized(), and the resize and the state change can arrive in
    // either order. Laying out on both makes sure that the last layout sees the final size and the
    // final state.
    if (event->type() == QEvent::WindowStateChange) layoutControls();
}

void frmcolls::closeEvent(QCloseEvent* event) {
    // No question is asked when cmdreturn() has already asked its own, or when the program is
    // already ending. end() may be called again here without harm, as it acts only once.
    if (endingNow_ || ended_) {
        event->accept();
        end();
        return;
    }
    platform::MessageRequest r;
    r.title = "TARVEN Exit";
    r.buttons = platform::Buttons::YesNoCancel;
    // Edits not saved are named, and the default button saves them.
    const std::vector<std::string> edits = unsavededits(session_);
    // With nothing unsaved the default is No, so that Enter simply ends the session.
    r.defaultButton = edits.empty() ? platform::Answer::No : platform::Answer::Yes;
    r.text = "Do you wish to save your work in a project file?\n"
             "Press [Yes] to save your work\n"
             "Press [No] to not change your project file and to end your TARVEN work session!\n"
             "Press [Cancel] to return to TARVEN";
    if (!edits.empty()) {
        std::string named;
        // Joins the names with semicolons and puts none before the first: two edits a and b become
        // "a; b".
        for (const std::string& e : edits) named += (named.empty() ? "" : "; ") + e;
        r.text = "Edits not saved: " + named + ".\n" + r.text;
    }
    switch (session_.platform.messages.show(r)) {
    case platform::Answer::Yes:
        // Only a completed save ends the session; a cancelled or failed save
        // keeps the window and the project.
        if (saveProject && saveProject()) {
            event->accept();
            end();
        } else {
            // Also reached when saveProject is not set: Yes must not end the session unless
            // something was really saved.
            event->ignore();
        }
        break;
    case platform::Answer::No:
        event->accept();
        end();
        break;
    // Cancel and any other answer keep the window open.
    default:
        event->ignore();
        break;
    }
}

// Ends the session after a single question, which offers no saving; Cancel is the default, so that
// Enter does not end the work by accident.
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
    // Set before close(), because close() calls closeEvent() at once, and that would otherwise put
    // its own question after this one was answered.
    endingNow_ = true;
    close();
    // Usually closeEvent() has called end() by now and this call returns at once; it makes sure
    // that the session ends in any case.
    end();
}

// Makes an engine on the session for each call and hands it to the free function of the same name;
// without the namespace in front, the name would mean this method. The button and the Escape
// shortcut both come here, so it can be called while a run is going on.
void frmcolls::totalcalculate() {
    Engine e = session_.engine();
    tarven::totalcalculate(e);
}

std::string frmcolls::updatecaption() const { return platform::fromQString(command5_->text()); }
void frmcolls::setupdatecaption(const std::string& caption) { command5_->setText(platform::toQString(caption)); }
void frmcolls::setupdatetooltip(const std::string& tooltip) { command5_->setToolTip(platform::toQString(tooltip)); }
void frmcolls::setprogresstext(const std::string& text) { label9_->setText(platform::toQString(text)); }

// Puts the progress text at 35% of the canvas's width and 40% of its height, with the bar 50 twips
// further right and 200 lower. A canvas of 9000 by 6000 puts the text at 3150, 2400 and the bar at
// 3200, 2600. The place is worked out at each showing, so it follows the current canvas, but it
// does not move if the window is resized meanwhile.
void frmcolls::showprogressdisplay() {
    const double h = picture1_->heightTwips();
    const double w = picture1_->widthTwips();
    const double top = 0.4 * h, left = 0.35 * w;
    label9_->move(scale_.px(left), scale_.px(top));
    label22_->move(scale_.px(left + 50), scale_.px(top + 200));
    label9_->show();
    label22_->show();
}

// A negative width is taken as 0. The caller gives twips, so it does not need to know the scale.
void frmcolls::setprogresswidth(double twips) { label22_->resize(std::max(0, scale_.px(twips)), label22_->height()); }

void frmcolls::hideprogressdisplay() {
    label9_->hide();
    label22_->hide();
}

void frmcolls::setcompoundcaption(const std::string& name) { label3_->setText(platform::toQString(name)); }

std::string frmcolls::compoundlabel() const { return platform::fromQString(label3_->text()); }
void frmcolls::clearsheet() { picture1_->clear(); }
void frmcolls::displayupdate() { sheet_->displayupdate(); }
void frmcolls::showwaste(int k) { tarven::showwaste(session_.project, *grid1_, k); }

// ---- The pointer on the canvas, the display modes and the readout label ----

void frmcolls::buildReadoutLabel(QWidget* central) {
    // The readout: light yellow, a single border, over the canvas; hidden
    // until the pointer rests on a unit.
    label1_ = new QLabel(central);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setFrameShape(QFrame::Box);
    // Plain text, so that a name or value containing characters such as < is shown as it stands
    // and not read as markup.
    label1_->setTextFormat(Qt::PlainText);
    label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label1_->setAutoFillBackground(true);
    {
        QPalette pal = label1_->palette();
        pal.setColor(QPalette::Window, QColor(255, 255, 192));
        label1_->setPalette(pal);
    }
    // The readout lies over the canvas near the pointer. If it took the mouse, the canvas would
    // stop getting moves as soon as the pointer came over it.
    label1_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label1_->hide();
    label1_->raise();
}

void frmcolls::buildDisplayModeMenu(QMenu* display) {
    // Each item only stores its display mode: the readout shows it at the
    // next pointer movement over a unit.
    // The items in menu order: a name of nullptr stands for the separator,
    // and the items marked `sub` stand in the "mass transfer" submenu.
    struct Item {
        const char* name;
        const char* caption;
        std::int16_t mode;
        bool sub = false;
    };
    // The number is the value stored in displaymode, not the position in the menu, so items may be
    // reordered freely but must keep their numbers.
    static constexpr Item items[] = {
        {"cmdinout", "inlet and outlet units", 0},
        {"cmdnameandtype", "name and type", 17},
        {"cmdwastenumb", "waste numbers", 8},
        {"cmdfloww", "oil and solids (g/s)", 1},
        {"cmdosppm", "oil and solids(ppm)", 2},
        {"cmdcmdppm", "compound (ppm)", 4},
        {"cmdcompoundpartitioning", "compound partitioning (ppm)", 21},
        {"cmdcomptbiomass", "compound in biomass (g/s)", 19},
        {"cmdconcm", "compound flow (g/s)", 3},
        {nullptr, nullptr, 0},
        {"cmdfraair", "fraction air loss", 7},
        {"cmdheadspace", "headspace", 16},
        {"cmdventp", "vent parameters", 6},
        {"cmdvents", "design ventilation,RT", 5},
        {"cmdventflows", "vent flows (g/s)", 9},
        {"cmdventcon", "vent concentrations", 10},
        {"cmdkgmasstrans", "kg mass trans.coef.", 15, true},
        {"cmdmasstransf", "kl mass transfer coef.", 12, true},
        {"cmdkloverall", "overall KL", 13, true},
        {"cmdshowwater", "water flow", 11},
        // Item 0 of the menu array whose item 1 is the Units menu's hidden
        // "comments for units".
        {"cmdspeds", "input values", 18},
    };
    QMenu* transfer = nullptr;
    for (const Item& it : items) {
        if (!it.name) {
            display->addSeparator();
            continue;
        }
        // The submenu is made when the first item marked sub comes up, and so stands at that
        // item's place in the menu. Later marked items join it wherever they stand in the table.
        if (it.sub && !transfer) {
            transfer = display->addMenu(QStringLiteral("mass transfer"));
            transfer->setObjectName(QStringLiteral("mnumasstransfer"));
        }
        QAction* a = (it.sub ? transfer : display)->addAction(QString::fromLatin1(it.caption));
        a->setObjectName(QString::fromLatin1(it.name));
        if (std::string_view(it.name) == "cmdspeds") a->setProperty("index", 0);
        // Copied so that the lambda keeps the number itself and not a reference to the loop's
        // item.
        const std::int16_t number = it.mode;
        connect(a, &QAction::triggered, this, [this, number] { session_.window.displaymode = number; });
    }
}

// Turns a pointer shape asked for by the sheet into a Qt cursor. Default, and any shape without a
// case, gives the arrow.
QCursor frmcolls::cursorFor(sheet::PointerShape shape) const {
    using sheet::PointerShape;
    // The three pictures point at their centres.
    auto picture = [](const char* file) { return QCursor(QPixmap(QString::fromLatin1(file)), -1, -1); };
    switch (shape) {
    case PointerShape::Move: return QCursor(Qt::SizeAllCursor);
    case PointerShape::SizeWE: return QCursor(Qt::SizeHorCursor);
    case PointerShape::Icon: return QCursor(Qt::PointingHandCursor);
    case PointerShape::NoDrop: return QCursor(Qt::ForbiddenCursor);
    // Custom stands for the picture currently kept for the canvas. canvaspicture_ must therefore
    // never be Custom itself, or this call would not come to an end.
    case PointerShape::Custom: return cursorFor(canvaspicture_);
    case PointerShape::HitCursor: return picture(":/cursors/hitcursor.png");
    case PointerShape::DrawCursor: return picture(":/cursors/drawcursor.png");
    case PointerShape::DragPicture: return picture(":/cursors/dragcursor.png");
    case PointerShape::Default: break;
    }
    return QCursor(Qt::ArrowCursor);
}

// The single way to end the program from this window, reached from closeEvent(), cmdreturn() and
// load(). The flag is set before anything else, because hiding the window or the callback may lead
// back here through another close, and endProgram must run only once. With no callback set, the
// window is only hidden.
void frmcolls::end() {
    if (ended_) return;
    ended_ = true;
    hide();
    if (endProgram) endProgram();
}

} // namespace tarven::app
