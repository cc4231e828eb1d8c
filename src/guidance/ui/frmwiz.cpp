/*
 * Shows the help notes held in the session one page at a time, and lets the user edit, format,
 * open, save and clear them. The slots live in session_.helpnotes, which editor_ works on through
 * the same session; the window holds just the page on screen. Next, Back and Save hand the box's
 * text to editor_, and after a change of page showit() reads the slots back into the controls. Two
 * mechanisms work beside this: event filters handle the page keys and the effect labels, and the
 * window's height decides which editing controls are in view.
 */
#include "guidance/ui/frmwiz.h"

#include "core/numtext.h"
#include "platform/qt/qtplatform.h"
#include "platform/qt/twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>

#include <algorithm>
#include <functional>

namespace tarven::guidance::ui {

using platform::fromQString;
using platform::namedButton;
using platform::pixelsToTwips;
using platform::placeTwips;
using platform::toQString;
using platform::twipsToPixels;

namespace {

// The design size (twips) and the places of the controls that sizing uses.
constexpr double kWidth = 3270;
// The controls lie at fixed places down the window, and the lower ones are brought in or out of
// view by its height alone: fitToPage() cuts it below the page buttons, and resizeEvent() limits
// how tall it can get.
constexpr double kDesignHeight = 5460;
constexpr double kNextTop = 3120;
constexpr double kNextHeight = 375;
constexpr double kMaintenanceTop = 5040; // the top of the window's hidden maintenance controls
constexpr double kEffectHeight = 240;

// Colours given as the window system's &H00BBGGRR.
QColor bgr(unsigned v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }
// The lowest byte is red: 0xC0E0FF gives red FF, green E0 and blue C0, a light orange.
const QColor kBackground = bgr(0xC0E0FF);
const QColor kNoticeColour = bgr(0x004080);
// The colours of labels 7 to 10.
const QColor kEffectColours[] = {bgr(0x0000C0), bgr(0xFF0000), bgr(0x008000), bgr(0x000000)};

// The default text of a page: 8 points.
constexpr double kPlainSize = 8;

// A label that shows as much of its text as fits, the middle elided, and
// the whole text as its tooltip.
class ElidedLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // The text is shortened while painting and text() stays whole, so a change of width needs no
    // new text. The tooltip is emptied again once everything fits.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
        p.drawText(contentsRect(), int(alignment()), shown);
        setToolTip(shown == text() ? QString() : text());
    }
};

// Every character format of the selection (the cursor's format when nothing is selected).
template <class Pred>
bool everyChar(const QTextCursor& c, Pred pred) {
    // Without a selection there are no fragments to look at, so the format at the cursor decides.
    if (!c.hasSelection()) return pred(c.charFormat());
    const int from = c.selectionStart();
    const int to = c.selectionEnd();
    for (QTextBlock b = c.document()->findBlock(from); b.isValid() && b.position() <= to; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Leaves out fragments that merely touch the selection. For a selection from 5 to 10,
            // a fragment covering 0 to 5 ends at its start and one beginning at 10 starts at its
            // end; neither has a selected character.
            if (f.position() + f.length() <= from || f.position() >= to) continue;
            if (!pred(f.charFormat())) return false;
        }
    // A selection of empty paragraphs has no fragments and counts as true.
    return true;
}

// Every block the selection touches.
template <class Fn>
void eachBlock(const QTextCursor& c, Fn fn) {
    // Without a selection start and end are both the cursor's position, so its own block is
    // visited. A selection that ends at the very start of a paragraph includes that paragraph.
    QTextDocument* doc = c.document();
    for (QTextBlock b = doc->findBlock(c.selectionStart()); b.isValid() && b.position() <= c.selectionEnd(); b = b.next())
        fn(b);
}

// A format without a size of its own reports 0; such text is drawn in the document's default font,
// so that size is the one to change.
double sizeOf(const QTextCharFormat& f, const QTextDocument* doc) {
    const double s = f.fontPointSize();
    return s > 0 ? s : doc->defaultFont().pointSizeF();
}

// Switching on leaves blocks that are already in a list as they are and gathers the others into
// one new list. With blocks A, B and C, of which A has a bullet, B starts the list and C joins it.
void setBullets(QTextCursor c, bool on) {
    QTextListFormat::Style style = QTextListFormat::ListDisc;
    QTextList* list = nullptr;
    eachBlock(c, [&](const QTextBlock& b) {
        if (QTextList* in = b.textList()) {
            if (!on) {
                in->remove(b);
                QTextCursor bc(b);
                // Taking a block out of a list leaves it with the list's indent, so the indent is
                // set back to the margin.
                QTextBlockFormat bf = bc.blockFormat();
                bf.setIndent(0);
                bc.setBlockFormat(bf);
            }
            return;
        }
        if (!on) return;
        if (!list) {
            QTextCursor bc(b);
            QTextListFormat lf;
            lf.setStyle(style);
            list = bc.createList(lf);
        } else {
            list->add(b);
        }
    });
}

} // namespace

// Loads the note into the session first and touches the window only if that succeeds; otherwise
// the caller gets back the pointer as it was, null when no window is open. An open window is
// reused and its page is replaced.
FrmWiz* FrmWiz::shownote(QPointer<FrmWiz>& window, Session& session, const std::string& topic, QWidget* parent) {
    const auto opened = guidance::shownote(session, topic);
    if (!opened) return window;
    if (!window) window = new FrmWiz(session, parent);
    FrmWiz* w = window;
    w->show();
    w->fitToPage();
    // This title stays if showit() finds no page to show; otherwise showit() puts the page's
    // caption in its place.
    w->setWindowTitle(toQString(opened->caption));
    w->label4_->setText(toQString(opened->filelabel));
    // A note shows its page with the page's caption; a help table keeps the note's.
    w->showit();
    if (opened->helptable) w->setWindowTitle(toQString(opened->caption));
    w->raise();
    w->activateWindow();
    return w;
}

// The chosen path is passed on as the topic. Without a choice the present window, or null, is
// returned unchanged.
FrmWiz* FrmWiz::usernotes(QPointer<FrmWiz>& window, Session& session, QWidget* parent) {
    const auto path = chooseusernote(session);
    if (!path) return window;
    return shownote(window, session, *path, parent);
}

// session_ must outlive the window, since both it and editor_ work on the same session. The
// controls are created before the final resize() because resizeEvent() uses several of them.
FrmWiz::FrmWiz(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      session_(session), editor_(session) {
    setObjectName(QStringLiteral("frmwiz"));
    setWindowTitle(QStringLiteral("Help notes"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The font is set before any child exists: children inherit it, and the width of the notice
    // below is measured with it.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(8.25);
    setFont(f);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);

    label2_ = new QLabel(QStringLiteral("You may move this window if it is in the way."), this);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    QPalette notice = label2_->palette();
    notice.setColor(QPalette::WindowText, kNoticeColour);
    label2_->setPalette(notice);
    // As wide as the notice needs in our font, at least the design width.
    const double width = std::max(kWidth, pixelsToTwips(label2_->sizeHint().width()) + 2 * 120);
    placeTwips(label2_, 0, 0, width - 15, 255);

    richTextBox1_ = new QTextEdit(this);
    richTextBox1_->setObjectName(QStringLiteral("RichTextBox1"));
    QFont plain(QStringLiteral("DejaVu Sans"));
    plain.setPointSizeF(kPlainSize);
    // This size is also what sizeOf() falls back on for text without a size, so the first click on
    // "larger" goes from 8 to 9 points.
    richTextBox1_->document()->setDefaultFont(plain);
    placeTwips(richTextBox1_, 120, 240, 3015, 2895);

    command2_ = namedButton(this, "Command2", QStringLiteral("<< Back"));
    placeTwips(command2_, 120, kNextTop, 1095, kNextHeight);
    command6_ = namedButton(this, "Command6", QStringLiteral("help"), QStringLiteral("press this to open the help files"));
    placeTwips(command6_, 1320, kNextTop, 495, kNextHeight);
    command6_->hide();
    command1_ = namedButton(this, "Command1", QStringLiteral("Next >>"));
    placeTwips(command1_, 1920, kNextTop, 1215, kNextHeight);

    label4_ = new ElidedLabel(QStringLiteral("File"), this);
    label4_->setObjectName(QStringLiteral("Label4"));
    placeTwips(label4_, 120, 3600, width - 240, 255);
    command4_ = namedButton(this, "Command4", QStringLiteral("Save"));
    placeTwips(command4_, 120, 3840, 855, 255);
    command3_ = namedButton(this, "Command3", QStringLiteral("Open"));
    placeTwips(command3_, 1080, 3840, 735, 255);
    command5_ = namedButton(this, "Command5", QStringLiteral("Clear"));
    placeTwips(command5_, 2160, 3840, 975, 255);

    struct EffectLabel {
        int index;
        const char* caption;
        double left, top, width, height;
    };
    // The first number is the effect's code, not its place in the table: effect() and the loops
    // below go by it. The codes 0 to 11 must each occur once, because label1_ is later read at all
    // of them without a null check.
    const EffectLabel effects[] = {
        {0, "Bold", 120, 4320, 975, kEffectHeight},         {1, "Underline", 1200, 4320, 900, kEffectHeight},
        {5, "indent", 2160, 4320, 975, kEffectHeight},      {3, "o bullets", 120, 4560, 975, kEffectHeight},
        {4, "Italics", 1200, 4560, 900, kEffectHeight},     {7, "Color", 2160, 4560, 540, kEffectHeight},
        {9, "Color", 2760, 4560, 510, kEffectHeight},       {2, "larger", 120, 4800, 1215, 615},
        {6, "Smaller", 1200, 4800, 900, kEffectHeight},     {8, "Color", 2160, 4800, 540, kEffectHeight},
        {10, "Color", 2760, 4800, 510, kEffectHeight},      {11, "clear all effects", 1200, 5040, 1935, kEffectHeight},
    };
    for (const EffectLabel& e : effects) {
        auto* l = new QLabel(QString::fromLatin1(e.caption), this);
        l->setObjectName(QStringLiteral("Label1"));
        l->setProperty("index", e.index);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->installEventFilter(this);
        placeTwips(l, e.left, e.top, e.width, e.height);
        label1_[static_cast<std::size_t>(e.index)] = l;
    }
    // Changes a copy of the label's font, so the family and the other settings stay. The local
    // name hides QWidget::setFont for the rest of the constructor.
    auto setFont = [](QLabel* l, std::function<void(QFont&)> change) {
        QFont lf = l->font();
        change(lf);
        l->setFont(lf);
    };
    setFont(label1_[0], [](QFont& x) { x.setBold(true); });
    setFont(label1_[1], [](QFont& x) { x.setUnderline(true); });
    setFont(label1_[4], [](QFont& x) { x.setItalic(true); });
    setFont(label1_[5], [](QFont& x) { x.setBold(true); });
    setFont(label1_[2], [](QFont& x) { x.setPointSizeF(12); });
    label1_[5]->setFrameShape(QFrame::Box);
    label1_[5]->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label1_[11]->setFrameShape(QFrame::Box);
    for (int i = 7; i <= 10; ++i) {
        QLabel* l = label1_[static_cast<std::size_t>(i)];
        setFont(l, [](QFont& x) { x.setBold(true); });
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, kEffectColours[i - 7]);
        l->setPalette(lp);
    }

    text2_ = new QLineEdit(QStringLiteral(" "), this);
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setToolTip(QStringLiteral("Special code for this help note page"));
    // At 5760 the box lies below the tallest height that resizeEvent() settles on, 5040 + 700 =
    // 5740 less the frame, so it stays out of view while its text is still used.
    placeTwips(text2_, 120, 5760, 3135, 285);

    // A filter sees keys before the control does. Without it the text box would use Page Up and
    // Page Down for its own scrolling and the page would not turn.
    for (QWidget* w : std::initializer_list<QWidget*>{richTextBox1_, command1_, command2_, command3_, command4_,
                                                      command5_, command6_, text2_})
        w->installEventFilter(this);

    connect(command1_, &QPushButton::clicked, this, &FrmWiz::next);
    connect(command2_, &QPushButton::clicked, this, &FrmWiz::back);
    connect(command3_, &QPushButton::clicked, this, &FrmWiz::openNote);
    connect(command4_, &QPushButton::clicked, this, &FrmWiz::saveNote);
    connect(command5_, &QPushButton::clicked, this, &FrmWiz::clearPage);
    connect(command6_, &QPushButton::clicked, this, [this] { editor_.help(fromQString(text2_->text())); });
    // Only typing is reported; the setText() in showit() does not write the code back to the
    // editor.
    connect(text2_, &QLineEdit::textEdited, this, [this](const QString& t) { editor_.setcode(fromQString(t)); });

    resize(twipsToPixels(width), twipsToPixels(kDesignHeight - platform::frameTwips));
}

// What next(), back() and saveNote() hand to the editor. It is HTML even when the page was loaded
// as plain text.
std::string FrmWiz::boxText() const {
    // The line breaks of the HTML only lay out its source (a line break of
    // the text is a <br /> tag, a paragraph a <p> element): taken out, the
    // page reads back the same from a note file.
    QString html = richTextBox1_->toHtml();
    html.remove(QLatin1Char('\n'));
    html.remove(QLatin1Char('\r'));
    return fromQString(html);
}

void FrmWiz::showit() {
    const PageView v = guidance::showit(session_.helpnotes);
    // With nothing to show, the controls keep what they have.
    if (!v.shown) return;
    command1_->setText(toQString(v.nextCaption));
    setWindowTitle(toQString(v.caption));
    const QString text = toQString(v.text);
    // Notes may hold HTML written by this window or plain text; plain text read as HTML would lose
    // its line breaks.
    if (Qt::mightBeRichText(text)) richTextBox1_->setHtml(text);
    else richTextBox1_->setPlainText(text);
    text2_->setText(toQString(v.code));
    command6_->setVisible(v.helpVisible);
    command1_->setVisible(v.nextVisible);
    // Comes after the page text is set, since it replaces it with the closing words.
    if (v.endOfNotes) richTextBox1_->setPlainText(QString::fromLatin1(endText));
    command2_->setVisible(v.backVisible);
}

// The box's text is handed over before the move, so edits to the page being left reach the editor.
// A false result means there is no page to go on to, and the window closes.
void FrmWiz::next() {
    if (editor_.next(boxText())) {
        showit();
    } else {
        close();
    }
}

void FrmWiz::back() {
    editor_.back(boxText());
    showit();
}

// Unlike next() and back(), this passes no box text to the editor; once a file is open, showit()
// replaces what the box holds. A false result leaves the window as it is.
void FrmWiz::openNote() {
    if (!editor_.open()) return;
    label4_->setText(toQString(editor_.filelabel));
    showit();
}

void FrmWiz::saveNote() {
    editor_.save(boxText());
    // The label changes only when the editor has a name to show.
    if (!editor_.filelabel.empty()) label4_->setText(toQString(editor_.filelabel));
}

void FrmWiz::clearPage() {
    editor_.clear();
    showit();
}

// Character effects collect in f just the properties they change and merge them at the end, so a
// colour leaves bold or size alone. Effects on paragraphs change the blocks directly and return
// before the merge, except code 11, which does both.
void FrmWiz::effect(int index) {
    QTextCursor c = richTextBox1_->textCursor();
    const QTextDocument* doc = richTextBox1_->document();
    QTextCharFormat f;
    QLabel* label = index >= 0 && index < 12 ? label1_[static_cast<std::size_t>(index)] : nullptr;
    switch (index) {
    case 0: // none bold: bold; else (a mixed selection too) not bold
        f.setFontWeight(everyChar(c, [](const QTextCharFormat& x) { return x.fontWeight() <= QFont::Normal; })
                            ? QFont::Bold
                            : QFont::Normal);
        break;
    case 1: // all underlined: not underlined; else (a mixed selection too) underlined
        f.setFontUnderline(!everyChar(c, [](const QTextCharFormat& x) { return x.fontUnderline(); }));
        break;
    case 4:
        f.setFontItalic(!everyChar(c, [](const QTextCharFormat& x) { return x.fontItalic(); }));
        break;
    case 3: {
        // One selected paragraph without a bullet is enough to switch bullets on for all; they go
        // off when all have one.
        bool all = true;
        eachBlock(c, [&](const QTextBlock& b) { all = all && b.textList() != nullptr; });
        setBullets(c, !all);
        return;
    }
    case 2:
    case 6: {
        // The size is taken from the cursor's format, so a selection of mixed sizes ends up with
        // one size, a point above or below it.
        const double size = sizeOf(c.charFormat(), doc);
        // Smaller stops here: 5 goes to 4, and at 4 the click does nothing.
        if (index == 6 && size <= 4) return;
        const double now = index == 2 ? size + 1 : size - 1;
        f.setFontPointSize(now);
        label->setText(toQString((index == 2 ? "Larger " : "Smaller ") + numtext(now)));
        break;
    }
    case 5:
        eachBlock(c, [](const QTextBlock& b) {
            QTextCursor bc(b);
            QTextBlockFormat bf = bc.blockFormat();
            // Indents to level 1 and no deeper; repeated clicks change nothing more.
            bf.setIndent(std::max(bf.indent(), 1));
            bc.setBlockFormat(bf);
        });
        return;
    case 7:
    case 8:
    case 9:
    case 10:
        f.setForeground(kEffectColours[index - 7]);
        break;
    case 11:
        // A merge can set properties but not remove them, so the plain values are written out: 8
        // points, black, no bold, underline or italics.
        f.setFontPointSize(kPlainSize);
        f.setForeground(kEffectColours[3]);
        f.setFontWeight(QFont::Normal);
        f.setFontUnderline(false);
        f.setFontItalic(false);
        setBullets(c, false);
        eachBlock(c, [](const QTextBlock& b) {
            QTextCursor bc(b);
            QTextBlockFormat bf = bc.blockFormat();
            bf.setIndent(0);
            bc.setBlockFormat(bf);
        });
        break;
    default:
        return;
    }
    // Applies to the selection; without one it holds for the text typed next.
    richTextBox1_->mergeCurrentCharFormat(f);
}

// Returns true when the key has turned a page, which tells both callers to stop the event there.
bool FrmWiz::pageKey(QObject*, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_PageDown && key->key() != Qt::Key_PageUp) return false;
    // With Shift, Ctrl or Alt the key keeps its usual work, such as selecting by page. The
    // keypad's modifier is not in the mask, so its page keys turn pages too.
    if (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return false;
    if (key->key() == Qt::Key_PageDown) next();
    else back();
    return true;
}

// Page keys are tried first for all watched controls; a mouse release on an effect label then
// applies the effect with that label's index.
bool FrmWiz::eventFilter(QObject* watched, QEvent* event) {
    if (pageKey(watched, event)) return true;
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 12; ++i)
            if (watched == label1_[static_cast<std::size_t>(i)]) {
                effect(i);
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

// Catches page keys that reach the window itself. A key already used in eventFilter() is consumed
// there, so one press turns one page.
bool FrmWiz::event(QEvent* e) {
    if (pageKey(this, e)) return true;
    if (e->type() == QEvent::WindowActivate) {
        // Activated: on top, at the height that ends under the page's buttons.
        raise();
        fitToPage();
    }
    return QWidget::event(e);
}

// Gives 3120 + 375 + 500 = 3995 twips less the frame, which leaves the effect labels, from 4320
// down, out of view. The user stretches the window to reach them. fitBox() is called as well
// because a resize to the present size sends no resize event.
void FrmWiz::fitToPage() {
    resize(width(), twipsToPixels(kNextTop + kNextHeight + 500 - platform::frameTwips));
    fitBox();
}

void FrmWiz::fitBox() {
    QRect r = richTextBox1_->geometry();
    // The lower limit of 1 keeps the width positive in a very narrow window.
    r.setWidth(std::max(1, twipsToPixels(pixelsToTwips(width()) - 350)));
    richTextBox1_->setGeometry(r);
}

// Controls on the right follow the width. Past 5540 twips less the frame, the height is set to
// 5740 less the frame. That resize comes back here once more, but then asks for the size the
// window already has, so it ends.
void FrmWiz::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const double w = pixelsToTwips(width());
    fitBox();
    label2_->resize(std::max(1, twipsToPixels(w - 15)), label2_->height());
    label4_->resize(std::max(1, twipsToPixels(w - 240)), label4_->height());
    command1_->move(twipsToPixels(w - 1440), command1_->y());
    // Made taller than the editor's controls need: just tall enough to show
    // them (the page code's box stays below).
    if (pixelsToTwips(height()) > kMaintenanceTop + 500 - platform::frameTwips)
        resize(width(), twipsToPixels(kMaintenanceTop + 700 - platform::frameTwips));
}

void FrmWiz::closeEvent(QCloseEvent* event) {
    // The page number lives in the session and would outlast the window. Closing by the title bar
    // and by next() at the end both pass through here.
    session_.helpnotes.notepageno = 0;
    event->accept();
}

} // namespace tarven::guidance::ui
