/*
 * Shows the report buffer page by page and passes it on to the printer, the file writers and the
 * help viewer. Paging and searching only change currentpage_; printpage then lays that page out
 * anew from the buffer into drawn_, and ReportPage paints from drawn_ without touching the report.
 * Because the buffer can change while the window is open, page counts are asked for again at each
 * step. The font lists change the printer and the print settings, not the font on screen. Closing
 * the window deletes it, which empties the caller's QPointer, and a later showReport then builds a
 * new one.
 */
#include "core/ui/frmdisplay.h"

#include "core/numtext.h"
#include "core/textutil.h"
#include "platform/qt/qtplatform.h"
#include "platform/qt/windowplace.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

namespace tarven::ui {

namespace {
// The page text's font: Courier New 9, or where the machine lacks it the
// fixed-pitch family the printer also falls back to.
constexpr const char* kPageFamily = "Courier New";
constexpr int kPageFontSize = 9;
} // namespace

// The page text: 30 lines in the window's fixed-pitch font, drawn from the
// lines the window last laid out, so that it stays when the window is covered
// and uncovered.
class ReportPage : public QWidget {
public:
    // Keeps a reference to the window's vector, not a copy: printpage assigns new lines into that
    // same vector and then asks for a repaint.
    ReportPage(const std::vector<DrawnLine>& lines, QWidget* parent) : QWidget(parent), lines_(lines) {
        QFont f(platform::installedFamily(QString::fromLatin1(kPageFamily)), kPageFontSize);
        f.setStyleHint(QFont::TypeWriter);
        f.setFixedPitch(true);
        setFont(f);
        // With this set, Qt fills the widget with the palette's Window colour before paintEvent,
        // which is why painting draws text only and never erases the old page.
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
    }

    int lineHeight() const { return QFontMetrics(font()).lineSpacing(); }
    // The font is fixed-pitch, so the width of one letter stands for a column; placeControls and
    // fitWidestLine measure with it.
    int charWidth() const { return QFontMetrics(font()).horizontalAdvance(QLatin1Char('M')); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QFont normal = font();
        QFont bold = font();
        bold.setBold(true);
        const QFontMetrics fm(normal);
        const QFontMetrics fb(bold);
        const QColor text = palette().color(QPalette::WindowText);
        const QColor mark(markRed, 0, 0);
        // drawText takes the baseline, not the top of the text, so the first line starts one
        // ascent down. Each further line adds lineSpacing, the same step that lineHeight gives
        // placeControls for the page's height.
        int y = fm.ascent();
        for (const auto& line : lines_) {
            int x = 0;
            for (const auto& run : line) {
                const QString s = platform::toQString(run.text);
                p.setFont(run.marked ? bold : normal);
                p.setPen(run.marked ? mark : text);
                p.drawText(x, y, s);
                // Each run is measured in the font it was drawn in. Bold text may be wider than
                // normal text, and measuring a marked run with the normal metrics would misplace
                // the rest of the line.
                x += (run.marked ? fb : fm).horizontalAdvance(s);
            }
            y += fm.lineSpacing();
        }
    }

private:
    const std::vector<DrawnLine>& lines_;
};

namespace {
QPushButton* button(QWidget* parent, const char* name, const QString& text, const QString& tip = {}) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    if (!tip.isEmpty()) b->setToolTip(tip);
    // Enter presses the focused button; held down it repeats (how a long
    // report is scanned with Page DOWN).
    b->setAutoDefault(true);
    b->setAutoRepeat(false);
    return b;
}
} // namespace

// The caller must keep `window` from call to call, as it alone tells whether a window is loaded.
// While one is, `context` and `parent` are ignored: the window goes on with the references and
// functions it got at its first showing.
FrmDisplay* FrmDisplay::showReport(QPointer<FrmDisplay>& window, const Context& context, QWidget* parent) {
    if (window) {
        // An open window shows the new report from its first page, not the
        // page of the report it showed before.
        window->fitWidestLine();
        window->currentpage_ = 1;
        window->printWithinPages();
        window->show();
        window->raise();
        window->activateWindow();
        return window;
    }
    window = new FrmDisplay(context, parent);
    window->load();
    return window;
}

FrmDisplay::FrmDisplay(const Context& context, QWidget* parent) : QWidget(parent, Qt::Window), ctx_(context) {
    setObjectName(QStringLiteral("frmDisplay"));
    setWindowTitle(QStringLiteral("Display"));
    setAttribute(Qt::WA_DeleteOnClose);

    // page_ must exist before placeControls runs, since the whole layout is measured from its
    // font.
    page_ = new ReportPage(drawn_, this);
    page_->setObjectName(QStringLiteral("Page"));

    command1_ = button(this, "Command1", QStringLiteral("Exit"));
    command2_ = button(this, "Command2", QStringLiteral("Page UP"));
    command3_ = button(this, "Command3", QStringLiteral("Page DOWN"),
                       QStringLiteral("To scan a very long list, click this button and then hold the enter key down."));
    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    command4_ = button(this, "Command4", QStringLiteral("Print "), QStringLiteral("Print to a printer directly.  "));
    command5_ = button(this, "Command5", QStringLiteral("File"),
                       QStringLiteral("Print to a file that can be imported to a word processing program or a "
                                      "spreadsheet."));
    command6_ = button(this, "Command6", QStringLiteral("SS TSV"),
                       QStringLiteral("Create a tab separated value file (for supported lists)"));
    command9_ = button(this, "Command9", QStringLiteral("Help"),
                       QStringLiteral("Use this button for help understanding this report."));

    list2_ = new QListWidget(this);
    list2_->setObjectName(QStringLiteral("List2"));
    list1_ = new QListWidget(this);
    list1_->setObjectName(QStringLiteral("List1"));
    text1_ = new QLineEdit(QStringLiteral("Title"), this);
    text1_->setObjectName(QStringLiteral("Text1"));
    label2_ = new QLabel(QStringLiteral("  Search text"), this);
    label2_->setObjectName(QStringLiteral("Label2"));
    text2_ = new QLineEdit(QStringLiteral("Text here"), this);
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setToolTip(QStringLiteral("Enter the text here that you wish to find in this report. Scan up and down "
                                      "with the buttons on the right."));
    command7_ = button(this, "Command7", QStringLiteral("<"), QStringLiteral("locate previous text match"));
    command8_ = button(this, "Command8", QStringLiteral(">"), QStringLiteral("Locate next text match."));
    frame1_ = new QGroupBox(QStringLiteral("Printer orientation"), this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    option1_ = new QRadioButton(QStringLiteral("Portrait"), frame1_);
    option1_->setObjectName(QStringLiteral("Option1"));
    option2_ = new QRadioButton(QStringLiteral("Landscape"), frame1_);
    option2_->setObjectName(QStringLiteral("Option2"));
    option1_->setChecked(true);
    fontNote_ = new QLabel(this);
    fontNote_->setObjectName(QStringLiteral("FontNote"));
    fontNote_->setWordWrap(true);

    connect(command1_, &QPushButton::clicked, this, &FrmDisplay::exitWindow);
    connect(command2_, &QPushButton::clicked, this, &FrmDisplay::pageUp);
    connect(command3_, &QPushButton::clicked, this, &FrmDisplay::pageDown);
    connect(command4_, &QPushButton::clicked, this, &FrmDisplay::print);
    connect(command5_, &QPushButton::clicked, this, &FrmDisplay::writeTextFile);
    connect(command6_, &QPushButton::clicked, this, &FrmDisplay::writeTabSeparatedFile);
    connect(command7_, &QPushButton::clicked, this, &FrmDisplay::findPrevious);
    connect(command8_, &QPushButton::clicked, this, &FrmDisplay::findNext);
    connect(command9_, &QPushButton::clicked, this, &FrmDisplay::help);
    connect(list1_, &QListWidget::currentRowChanged, this, &FrmDisplay::fontSizeChosen);
    connect(list2_, &QListWidget::currentRowChanged, this, &FrmDisplay::fontNameChosen);

    // Key presses reach the window before its controls.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

    placeControls();
    // As it opens, the window ends below the row of buttons; the font lists,
    // the title and search boxes and the orientation come into view when the
    // user enlarges it.
    resize(width(), command1_->geometry().bottom() + 6);
}

FrmDisplay::~FrmDisplay() = default;

// Lays the controls out in rows from top to bottom, with `x` and `y` as a running pen. The page is
// 112 columns wide but at least 720 pixels: a 7 pixel character gives 784, a 6 pixel one 672 and
// so 720.
void FrmDisplay::placeControls() {
    const int lh = page_->lineHeight();
    const int cw = page_->charWidth();
    const int pageWidth = std::max(720, cw * 112);
    const int pageHeight = lh * 30 + 6;
    const int w = std::max(width(), pageWidth);
    page_->setGeometry(0, 0, w, pageHeight);

    const int rowH = 28;
    int y = pageHeight + 4;
    int x = 4;
    // Puts a control at the pen and moves the pen right by its width and a gap of 4; a height of 0
    // stands for the normal row height. A new row needs `y` advanced and `x` set back to 4 by
    // hand.
    auto place = [&](QWidget* c, int cwidth, int cheight = 0) {
        c->setGeometry(x, y, cwidth, cheight ? cheight : rowH);
        x += cwidth + 4;
    };
    place(command1_, 70);
    place(command2_, 90);
    place(command3_, 100);
    place(label1_, 170);
    place(command4_, 70);
    place(command5_, 70);
    place(command6_, 80);
    place(command9_, 70);

    y += rowH + 8;
    x = 4;
    place(list2_, 170, 64);
    place(list1_, 60, 64);
    frame1_->setGeometry(x, y, 230, 64);
    // The option buttons are children of the frame, so these positions count from the frame's
    // corner, not the window's.
    option1_->setGeometry(10, 24, 100, 28);
    option2_->setGeometry(115, 24, 110, 28);

    y += 64 + 8;
    x = 4;
    place(text1_, 240);
    place(label2_, 100);
    place(text2_, 240);
    place(command7_, 36);
    place(command8_, 36);

    y += rowH + 4;
    x = 4;
    place(fontNote_, pageWidth - 8, 40);
    setMinimumWidth(pageWidth / 2);
    if (width() < pageWidth) resize(pageWidth, height());
}

void FrmDisplay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only the width follows the window; the height stays at the 30 lines set by placeControls.
    // The null test covers a resize that comes before the page is made.
    if (page_) page_->resize(width(), page_->height());
}

// The order matters: the window gets its final width before it is centred over its owner. pageUp
// on page 1 cannot go lower, so here it simply draws the first page.
void FrmDisplay::load() {
    fitWidestLine();
    placeOverOwner();
    show();
    currentpage_ = 1;
    pageUp();
    fillLists();
}

void FrmDisplay::placeOverOwner() {
    // A new report window opens centred over the window that asked for it,
    // below its menu bar, and within the screen.
    if (parentWidget()) platform::placeOver(this, parentWidget());
}

void FrmDisplay::fitWidestLine() {
    // Lines are drawn from column 3: the window widens, within the screen,
    // until the report's widest line shows whole.
    const QString widest = platform::toQString(widestDrawnLine(ctx_.report));
    int needed = QFontMetrics(page_->font()).horizontalAdvance(widest) + page_->charWidth();
    // The screen limit wins over the report's width: on 1280 available pixels a line that needs
    // 1500 gets 1240. The window is never narrowed here, so a narrower report keeps the present
    // width.
    if (const QScreen* sc = screen()) needed = std::min(needed, sc->availableGeometry().width() - 40);
    if (width() < needed) resize(needed, height());
}

void FrmDisplay::fillLists() {
    // Blocks the row signals while the lists are cleared and filled; otherwise a change of the
    // current row could reach fontSizeChosen or fontNameChosen and alter the printer font without
    // the user's choice.
    QSignalBlocker b1(list1_), b2(list2_);
    list2_->clear();
    list2_->addItems({QStringLiteral("Ariel"), QStringLiteral("Courier New"), QStringLiteral("Times New Roman")});
    list1_->clear();
    list1_->addItems({QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("12"),
                      QStringLiteral("14")});
    showFontNote();
}

// Compares two pairs of asked and actual family, one for the screen and one for the printer, and
// names the asked family of each pair that differs. If Courier New was asked for in both and
// neither has it, it is listed once and the note ends "is not installed."; two different names are
// joined by "and" and take "are".
void FrmDisplay::showFontNote() {
    const std::string shown = platform::fromQString(page_->font().family());
    // Only the first call, or one after an empty name, takes the name from the settings. Later the
    // settings hold what the printer reported, which may differ from what was asked for.
    if (askedFamily_.empty()) askedFamily_ = ctx_.settings.reportfont;
    const std::string printed = ctx_.printer.familyFor(ctx_.settings.reportfont);
    std::string note = "Shown in " + shown + " " + std::to_string(kPageFontSize) + ", printed in " + printed + " " +
                       std::to_string(ctx_.settings.reportfontsize) + ".";
    std::vector<std::string> missing;
    for (const std::pair<std::string, std::string>& f :
         {std::pair<std::string, std::string>{kPageFamily, shown}, {askedFamily_, printed}})
        if (f.first != f.second && std::find(missing.begin(), missing.end(), f.first) == missing.end())
            missing.push_back(f.first);
    for (std::size_t i = 0; i < missing.size(); ++i)
        note += (i == 0 ? " " : " and ") + missing[i];
    if (!missing.empty()) note += missing.size() == 1 ? " is not installed." : " are not installed.";
    fontNote_->setText(platform::toQString(note));
}

std::string FrmDisplay::searchText() const { return platform::fromQString(text2_->text()); }

void FrmDisplay::printpage() {
    // Reads currentpage_ as it stands; callers that may be past the end go through
    // printWithinPages instead. The search text goes along so that its matches are marked on
    // whichever page is drawn.
    drawn_ = pageView(ctx_.report, currentpage_, searchText());
    pagecount_ = pageCount(ctx_.report);
    label1_->setText(platform::toQString(pageCaption(currentpage_, pagecount_)));
    page_->update();
}

void FrmDisplay::pageUp() {
    if (currentpage_ > 1) --currentpage_;
    printWithinPages();
}

void FrmDisplay::pageDown() {
    // Asks the report for its page count rather than using pagecount_, which is only as fresh as
    // the last drawing.
    if (currentpage_ < pageCount(ctx_.report)) ++currentpage_;
    printWithinPages();
}

void FrmDisplay::printWithinPages() {
    // A newer, shorter report may have fewer pages than the one page shown.
    const long pages = pageCount(ctx_.report);
    // If page 5 was showing and the buffer now has 3 pages, page 3 is drawn. With no pages at all
    // the number stays as it is, so it never falls below 1.
    if (pages >= 1 && currentpage_ > pages) currentpage_ = pages;
    printpage();
}

void FrmDisplay::findPrevious() {
    const std::string what = searchText();
    if (what.empty()) return; // an empty search finds nothing to go to
    // The search starts from the page shown and its result becomes the current page, so pressing
    // the button again carries on from there.
    currentpage_ = findBackward(ctx_.report, currentpage_, what);
    printpage();
}

void FrmDisplay::findNext() {
    const std::string what = searchText();
    if (what.empty()) return;
    currentpage_ = findForward(ctx_.report, currentpage_, what);
    printpage();
}

void FrmDisplay::print() {
    PrintRequest request;
    request.orientation = option2_->isChecked() ? platform::Orientation::Landscape : platform::Orientation::Portrait;
    request.title = platform::fromQString(text1_->text());
    printReport(ctx_.report, ctx_.printer, ctx_.platform.messages, ctx_.settings, request, printHeadings_);
}

void FrmDisplay::writeTextFile() {
    saveReportFile(ctx_.report, ReportFileKind::Text, ctx_.platform.files, ctx_.platform.messages,
                   ctx_.initialFolder ? ctx_.initialFolder() : std::string());
}

void FrmDisplay::writeTabSeparatedFile() {
    saveReportFile(ctx_.report, ReportFileKind::TabSeparated, ctx_.platform.files, ctx_.platform.messages,
                   ctx_.initialFolder ? ctx_.initialFolder() : std::string());
}

// Returns a reference so that closing can write through it. Fetch it anew for each use and don't
// store it, as the record behind it may be replaced.
double& FrmDisplay::helpContext() { return ctx_.reportHelpContext ? ctx_.reportHelpContext() : ownHelpContext_; }

void FrmDisplay::help() {
    showhelp(ctx_.platform.help, ctx_.datafolder ? ctx_.datafolder() : std::string(),
             reportHelpContext(helpContext()));
}

void FrmDisplay::fontSizeChosen(int row) {
    // A list reports row -1 when it has no current row, and item(-1) would be null.
    if (row < 0) return;
    try {
        ctx_.printer.setFontSize(leadingnumber(platform::fromQString(list1_->item(row)->text())));
        // The setting takes the size the printer reports, not the one asked for. It is rounded and
        // limited before the cast, so that it fits 16 bits and is at least 1: 9.6 becomes 10, and
        // 0.3 becomes 1.
        const double got = std::round(ctx_.printer.fontSize());
        ctx_.settings.reportfontsize = static_cast<std::int16_t>(std::clamp(got, 1.0, 32767.0));
    } catch (const std::exception&) {
        ctx_.platform.messages.inform("printer error");
    }
    showFontNote();
}

void FrmDisplay::fontNameChosen(int row) {
    if (row < 0) return;
    try {
        // Stored before the printer is asked, so that if setFontName throws, the note still
        // compares the family the user wanted with the one in the settings, which then stays
        // unchanged.
        askedFamily_ = platform::fromQString(list2_->item(row)->text());
        ctx_.printer.setFontName(askedFamily_);
        ctx_.settings.reportfont = ctx_.printer.fontName();
    } catch (const std::exception&) {
        ctx_.platform.messages.inform("printer error");
    }
    showFontNote();
}

void FrmDisplay::exitWindow() {
    // Only this way out empties the report; the close box goes straight to closeEvent, which
    // leaves the buffer alone.
    ctx_.report.clear();
    helpContext() = 0;
    close();
}

void FrmDisplay::closeEvent(QCloseEvent* event) {
    helpContext() = 0;
    QWidget::closeEvent(event);
}

// Shared by eventFilter and keyPressEvent. The keypad modifier is not among those tested, so Page
// Up and Page Down on the keypad work too.
bool FrmDisplay::pageKey(QKeyEvent* event) {
    // With Shift, Ctrl or Alt held the keys do nothing here.
    const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods != Qt::NoModifier) return false;
    if (event->key() == Qt::Key_PageUp) {
        pageUp();
        return true;
    }
    if (event->key() == Qt::Key_PageDown) {
        pageDown();
        return true;
    }
    return false;
}

bool FrmDisplay::eventFilter(QObject* watched, QEvent* event) {
    // Returning true keeps the key from the control, so a font list does not scroll while the
    // report pages. The window's own keys are left to keyPressEvent.
    if (event->type() == QEvent::KeyPress && watched != this && pageKey(static_cast<QKeyEvent*>(event))) return true;
    return QWidget::eventFilter(watched, event);
}

void FrmDisplay::keyPressEvent(QKeyEvent* event) {
    if (!pageKey(event)) QWidget::keyPressEvent(event);
}

} // namespace tarven::ui
