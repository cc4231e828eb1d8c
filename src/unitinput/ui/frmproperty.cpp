/*
 * Presents a PropertyDialog as Qt widgets and passes typing, focus, keys, mouse moves and button
 * presses back to it. A handler normally changes the dialog's state first and then calls after(),
 * which redraws the window from that state through refresh() and show_(). The constructor makes
 * and connects the controls before it loads the dialog, because a redraw touches all of them.
 * Places and sizes come from the dialog in twips and become pixels when a control is placed; where
 * our font needs more room, show_() stretches the layout.
 */
#include "unitinput/ui/frmproperty.h"

#include "platform/qt/qtplatform.h"
#include "platform/qt/twips.h"
#include "unitinput/conversion.h"

#include <QCloseEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <memory>

namespace tarven::unitinput::ui {

using platform::fromQString;
using platform::namedButton;
using platform::toQString;
using platform::twipsToPixels;

namespace {

// Heights of the controls the sheet does not size, in twips.
constexpr double kTextBoxHeight = 220; // one row
constexpr double kLabelHeight = 200;
constexpr double kButtonWidth = 975;
constexpr double kButtonHeight = 375;
constexpr double kSecondRowGap = 420;    // Conversion factors and Help stand under OK, Cancel and Print
constexpr double kSecondRowHeight = 330;
constexpr double kConverterHeight = 285; // input and result
// The dialog's heights count the frame and title bar (about 400 twips); ours
// are those of the client area, so the converter opens that much lower,
// under the second row of buttons.
constexpr double kFrameAllowance = platform::frameTwips;
// Tab positions after the rows (0 to 20).
constexpr int kFirstButtonTab = 21;
// Lies beyond the real tab positions, which end at 27 for the list (21 + 6).
constexpr int kNoTab = 1000;

// QLineEdit::setText moves the cursor to the end and drops the selection. The box being typed in
// is redrawn after every keystroke, so equal text has to be left alone.
void setTextIfChanged(QLineEdit* e, const std::string& text) {
    const QString t = toQString(text);
    if (e->text() != t) e->setText(t);
}

} // namespace

// The QPointer turns null when the window is destroyed, and closing destroys it, so the next call
// builds a new one. While the window exists, `context` and `parent` are ignored.
FrmProperty* FrmProperty::load(QPointer<FrmProperty>& window, const Context& context, QWidget* parent) {
    if (!window) window = new FrmProperty(context, parent);
    return window;
}

FrmProperty::FrmProperty(const Context& context, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      dialog_(context.session, context.store, context.rules, context.hooks), showReport_(context.showReport) {
    setObjectName(QStringLiteral("frmProperty"));
    setWindowTitle(QStringLiteral("Properties Input Form"));
    // Only a close destroys the window. When OK or Cancel makes the dialog invisible, show_()
    // merely hides it and the object stays usable.
    setAttribute(Qt::WA_DeleteOnClose);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    setFont(f);

    // All slots are created once and start hidden; show_() then places and shows those the sheet
    // uses. Slot 0 exists too, but rowOf() does not count it as a row.
    for (int k = 0; k < rowSlots; ++k) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("label1"));
        label->setProperty("index", k);
        label->setTextFormat(Qt::PlainText);
        label->hide();
        label1_[static_cast<std::size_t>(k)] = label;
    }
    for (int k = 0; k < rowSlots; ++k) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("text1"));
        box->setProperty("index", k);
        box->setTextMargins(1, 0, 1, 0);
        box->setStyleSheet(QStringLiteral("QLineEdit { padding: 0px; }"));
        // Without tracking, move events come only while a mouse button is held, and the dialog
        // would not learn of plain hovering.
        box->setMouseTracking(true);
        box->hide();
        box->installEventFilter(this);
        // textEdited fires for the user's edits and not for setText, so show_() can fill the box
        // without calling settext() again.
        connect(box, &QLineEdit::textEdited, this, [this, k](const QString& text) {
            dialog_.settext(k, fromQString(text));
            after();
        });
        text1_[static_cast<std::size_t>(k)] = box;
    }
    // Rows in tab order 0 to 20, then the buttons and the converter.
    for (int k = 1; k + 1 < rowSlots; ++k) setTabOrder(text1_[static_cast<std::size_t>(k)], text1_[static_cast<std::size_t>(k + 1)]);

    label2_ = new QLabel(this);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setProperty("index", 1);
    label2_->setTextFormat(Qt::PlainText);
    label2_->setWordWrap(true);
    label2_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label2_->hide();

    command1_ = namedButton(this, "Command1", QStringLiteral("&OK"), QStringLiteral("Accept these properties."));
    command2_ = namedButton(this, "Command2", QStringLiteral("&Cancel"),
                       QStringLiteral("Reject your work on this form and close without changes."));
    command3_ = namedButton(this, "Command3", QStringLiteral("Print"),
                       QStringLiteral("Print this form so that you have a copy of the properties."));
    command4_ = namedButton(this, "Command4", QStringLiteral("Conversion factors"),
                       QStringLiteral("Click here to obtain a custom conversion factor utility. Select the conversion "
                                      "at the base of this window and then enter the number to convert in the left "
                                      "text box."));
    command5_ = namedButton(this, "Command5", QStringLiteral("Help"));

    text2_ = new QLineEdit(this);
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setToolTip(QStringLiteral("Enter the number that you wish to convert to another unit set.  Hint: after "
                                      "you have entered the number, click on a property box above and the converted "
                                      "number will appear in the box."));
    list1_ = new QListWidget(this);
    list1_->setObjectName(QStringLiteral("List1"));
    list1_->setToolTip(QStringLiteral("Select the type of conversion here."));
    list1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    label3_ = new QLabel(this);
    label3_->setObjectName(QStringLiteral("Label3"));
    label3_->setTextFormat(Qt::PlainText);
    // A label paints no background of its own by default; the white palette below shows only with
    // this switched on.
    label3_->setAutoFillBackground(true);
    QPalette white = label3_->palette();
    white.setColor(QPalette::Window, Qt::white);
    label3_->setPalette(white);
    for (std::string_view name : conversionnames()) list1_->addItem(toQString(std::string(name)));

    // Each call puts its second widget right after its first, so the chain has to be built from
    // front to back. tabOf() lists the same order and must change with it.
    setTabOrder(text1_[rowSlots - 1], command1_);
    setTabOrder(command1_, command2_);
    setTabOrder(command2_, command3_);
    setTabOrder(command3_, command4_);
    setTabOrder(command4_, command5_);
    setTabOrder(command5_, text2_);
    setTabOrder(text2_, list1_);
    // The rows got the filter when they were made. With these added, Enter follows the dialog's
    // rule from the buttons and the converter as well.
    for (QWidget* w : std::initializer_list<QWidget*>{command1_, command2_, command3_, command4_, command5_, text2_, list1_})
        w->installEventFilter(this);

    // The refused row is looked at after the redraw, since an accepted sheet may have hidden the
    // window. Focus comes before selectAll() because gaining it can start another redraw, and a
    // changed text would lose the selection.
    connect(command1_, &QPushButton::clicked, this, [this] {
        dialog_.ok();
        after();
        // The refused text, selected, so that what is typed next replaces it.
        if (dialog_.refusedrow > 0 && isVisible()) {
            focusRow(dialog_.refusedrow);
            text1_[static_cast<std::size_t>(dialog_.refusedrow)]->selectAll();
        }
    });
    connect(command2_, &QPushButton::clicked, this, [this] {
        dialog_.cancel();
        after();
    });
    // The window is redrawn before the report opens. An empty showReport_ is allowed and skipped;
    // calling it would throw.
    connect(command3_, &QPushButton::clicked, this, [this] {
        dialog_.print();
        after();
        if (showReport_) showReport_();
    });
    connect(command4_, &QPushButton::clicked, this, [this] {
        dialog_.toggleconversion();
        after();
    });
    connect(command5_, &QPushButton::clicked, this, [this] { dialog_.help(); });
    // The text must be in the state before conversionchange(), which gets no argument. Otherwise
    // after() would also put the old text back into the box.
    connect(text2_, &QLineEdit::textEdited, this, [this](const QString& text) {
        dialog_.text2.text = fromQString(text);
        dialog_.conversionchange();
        after();
    });
    // Qt counts rows from 0 and reports -1 for no current row, so the first entry becomes 1 and no
    // choice becomes 0.
    connect(list1_, &QListWidget::currentRowChanged, this, [this](int row) { dialog_.conversionentry = row + 1; });

    // Has to stay last: show_() uses every control without a null check, and may already show the
    // window.
    dialog_.load();
    refresh();
}

// Defined here because measure_ owns a QLabel, which the header only forward declares; deleting it
// needs the complete type.
FrmProperty::~FrmProperty() = default;

// The refresh shows a hidden window; raise() then brings one that was already open to the front.
void FrmProperty::buildsheet(std::span<const std::string> lines, int count, SheetValues& values) {
    dialog_.buildsheet(lines, count, values);
    refresh();
    raise();
}

// Skips the redraw only when state and window are both hidden. If just one of them is, refresh()
// must run so that show_() can show or hide the window to match.
void FrmProperty::after() {
    if (!dialog_.visible && !isVisible()) return;
    refresh();
}

void FrmProperty::refresh() {
    // Showing the window can move the focus into a row, whose help line
    // changes the state again: shown once the present pass is done.
    if (refreshing_) {
        pending_ = true;
        return;
    }
    refreshing_ = true;
    do {
        // Cleared before the pass, so that a request made during it is kept. Several nested
        // requests end in one further pass, and the loop stops after a pass that raised none.
        pending_ = false;
        show_();
    } while (pending_);
    refreshing_ = false;
}

// Works from top to bottom: rows, help line, buttons, converter, window size. Showing or hiding
// comes last, so that the window appears already laid out.
void FrmProperty::show_() {
    const PropertyDialog& d = dialog_;
    setWindowTitle(toQString(d.caption));
    for (int k = 0; k < rowSlots; ++k) {
        const ControlState& t = d.text1[static_cast<std::size_t>(k)];
        QLineEdit* box = text1_[static_cast<std::size_t>(k)];
        platform::placeTwips(box, t.left, t.top, t.width, kTextBoxHeight);
        setTextIfChanged(box, t.text);
        box->setToolTip(toQString(d.tooltips[static_cast<std::size_t>(k)]));
        box->setVisible(t.visible);
        const ControlState& l = d.label1[static_cast<std::size_t>(k)];
        QLabel* label = label1_[static_cast<std::size_t>(k)];
        label->setText(toQString(l.text));
        // A caption set by a row rule may be longer than the label's place:
        // the label grows to show it whole.
        const double textWidth = platform::pixelsToTwips(label->fontMetrics().horizontalAdvance(label->text()) + 1);
        // The wider of the layout's width and the measured caption wins; the one pixel added above
        // is slack against rounding in twips.
        platform::placeTwips(label, l.left, l.top, std::max(l.width, textWidth), kLabelHeight);
        label->setVisible(l.visible);
        // Labels stand behind the text boxes.
        label->lower();
        // A value longer than its box (a folder's path) widens the box to the
        // left, up to the end of its caption, so that it shows whole.
        const int need = box->fontMetrics().horizontalAdvance(box->text()) + 10;
        // The box was placed afresh above, so widening does not add up over passes, and a shorter
        // text gets the normal width back.
        if (t.visible && need > box->width()) {
            const int captionEnd =
                l.visible && !label->text().trimmed().isEmpty()
                    ? label->x() + label->fontMetrics().horizontalAdvance(label->text()) + 8
                    : 4;
            // right() is the last pixel inside the box, hence the + 1. A box at x 200, 60 wide,
            // has right 259; a text needing 100 gives left 160 and width 100. If the caption ends
            // at 180, left is 180 and the width 80.
            const int right = box->geometry().right();
            const int left = std::max(captionEnd, right + 1 - need);
            // Moves the left edge outwards only. If the caption already reaches past it, the box
            // keeps its place.
            if (left < box->x()) box->setGeometry(left, box->y(), right + 1 - left, box->height());
        }
    }
    // The help line shows the longest help of the sheet's rows whole, in our
    // font: the buttons and what stands under them move down as far as it
    // needs, and the window grows with them.
    const double extra = d.helpline.visible ? std::max(0.0, helpheight() - d.helpline.height) : 0.0;
    platform::placeTwips(label2_, d.helpline.left, d.helpline.top, d.helpline.width, d.helpline.height + extra);
    label2_->setText(toQString(d.helpline.text));
    label2_->setVisible(d.helpline.visible);

    platform::placeTwips(command1_, d.command1.left, d.command1.top + extra, kButtonWidth, kButtonHeight);
    platform::placeTwips(command2_, d.command2.left, d.command2.top + extra, kButtonWidth, kButtonHeight);
    platform::placeTwips(command3_, d.command3.left, d.command3.top + extra, kButtonWidth, kButtonHeight);
    const double secondRow = d.command1.top + extra + kSecondRowGap;
    const double width4 = platform::pixelsToTwips(command4_->sizeHint().width());
    platform::placeTwips(command4_, 120, secondRow, width4, kSecondRowHeight);
    // The caption goes in before the size hint is read, because the hint follows the caption.
    command5_->setText(toQString(d.command5.text));
    const double width5 = std::max(kButtonWidth, platform::pixelsToTwips(command5_->sizeHint().width()));
    platform::placeTwips(command5_, 120 + width4 + 120, secondRow, width5, kSecondRowHeight);
    command5_->setVisible(d.command5.visible);

    platform::placeTwips(text2_, d.text2.left, d.text2.top + extra + kFrameAllowance, d.text2.width, kConverterHeight);
    setTextIfChanged(text2_, d.text2.text);
    text2_->setVisible(d.text2.visible);
    // The list is as wide as its longest entry needs in our font, the result
    // label standing as far to the right of it as the layout has it.
    const double listWidth = std::max(d.list1.width, listWidthNeeded());
    // If the layout gives the list 2000 and the entries need 2600, the result label moves right by
    // 600 and the gap between them stays.
    const double shift = listWidth - d.list1.width;
    platform::placeTwips(list1_, d.list1.left, d.list1.top + extra + kFrameAllowance, listWidth, d.list1.height);
    list1_->setVisible(d.list1.visible);
    platform::placeTwips(label3_, d.label3.left + shift, d.label3.top + extra + kFrameAllowance, d.label3.width,
                         kConverterHeight);
    label3_->setText(toQString(d.label3.text));
    label3_->setVisible(d.label3.visible);

    // The second row's buttons are as wide as their captions in our font:
    // a narrow sheet grows to hold them whole.
    const double secondRowRight = 120 + width4 + 120 + width5 + 120;
    // A state without a size leaves the window as large as it is. The second row counts a margin
    // of 120 on both sides and between its buttons: widths of 1800 and 975 need 3135.
    if (d.width > 0 && d.height > 0)
        resize(twipsToPixels(std::max(d.width, secondRowRight)), twipsToPixels(d.height + extra));
    // Runs only on the change from hidden to shown; a later pass must not pull the focus away from
    // the control in use.
    if (d.visible && !isVisible()) {
        show();
        // As a form shows, the first row takes the focus.
        if (dialog_.session().propdialog.sheetrows >= 1) focusRow(1);
    }
    // Hiding sends no close event, so neither unload() nor the deletion on close takes place.
    if (!d.visible && isVisible()) hide();
}

// Wraps each text at the help line's width in a separate label, so that measuring does not disturb
// the text on show. The label is made once and kept; its font is copied on each call to follow the
// help line's.
double FrmProperty::helpheight() const {
    if (!measure_) {
        measure_ = std::make_unique<QLabel>();
        measure_->setTextFormat(Qt::PlainText);
        measure_->setWordWrap(true);
    }
    measure_->setFont(label2_->font());
    const int width = twipsToPixels(dialog_.helpline.width);
    int tallest = 0;
    auto measure = [&](const std::string& text) {
        measure_->setText(toQString(text));
        tallest = std::max(tallest, measure_->heightForWidth(width));
    };
    // The current text is measured too, so that the line fits it even if it is not among
    // helptexts().
    measure(dialog_.helpline.text);
    for (const std::string& text : dialog_.helptexts()) measure(text);
    return platform::pixelsToTwips(tallest);
}

double FrmProperty::listWidthNeeded() const {
    int widest = 0;
    for (int i = 0; i < list1_->count(); ++i)
        widest = std::max(widest, list1_->fontMetrics().horizontalAdvance(list1_->item(i)->text()));
    // Room for the vertical scroll bar is counted even when none shows. The horizontal bar is
    // switched off, so an entry that did not fit could not be scrolled into view.
    const int chrome = 2 * list1_->frameWidth() + list1_->verticalScrollBar()->sizeHint().width() + 8;
    return platform::pixelsToTwips(widest + chrome);
}

// Starts at 1 because 0 is the answer for no row; the box in slot 0 gives 0 as well.
int FrmProperty::rowOf(QObject* o) const {
    for (int k = 1; k < rowSlots; ++k)
        if (text1_[static_cast<std::size_t>(k)] == o) return k;
    return 0;
}

// Row 1 has position 0 and row 21 has 20; command1_ follows with 21, and list1_ ends the order
// with 27.
int FrmProperty::tabOf(QObject* o) const {
    if (const int row = rowOf(o); row > 0) return row - 1;
    const QObject* order[] = {command1_, command2_, command3_, command4_, command5_, text2_, list1_};
    for (int i = 0; i < 7; ++i)
        if (order[i] == o) return kFirstButtonTab + i;
    return kNoTab;
}

// A number outside the rows, 0 included, leaves the focus where it is, so callers can pass on the
// dialog's target unchecked.
void FrmProperty::focusRow(int row) {
    if (row > 0 && row < rowSlots) text1_[static_cast<std::size_t>(row)]->setFocus(Qt::OtherFocusReason);
}

bool FrmProperty::eventFilter(QObject* watched, QEvent* event) {
    const int row = rowOf(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // In an active window the focus move delivers FocusIn at once, so gotfocus() for the
            // new row has run before enterrule().
            focusRow(dialog_.entertarget(tabOf(watched)));
            dialog_.enterrule();
            after();
            return true; // swallowed
        }
        // Limited to the rows, so that the arrows still move the selection in the conversion list.
        if (row > 0 && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            focusRow(dialog_.arrowtarget(row, key->key() == Qt::Key_Down));
            return true;
        }
        break;
    }
    // Falls through to the base class, as the cases below do, so that the box still handles the
    // event itself.
    case QEvent::FocusIn:
        if (row > 0) {
            dialog_.gotfocus(row);
            after();
        }
        break;
    // Moves come in quick succession, so only this box's tooltip is renewed instead of the whole
    // window.
    case QEvent::MouseMove:
        if (row > 0) {
            dialog_.mousemove(row);
            text1_[static_cast<std::size_t>(row)]->setToolTip(toQString(dialog_.tooltips[static_cast<std::size_t>(row)]));
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (row > 0) {
            dialog_.copyconversion(row);
            after();
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Unloads the dialog while the window still exists; once the event is accepted, Qt deletes the
// window.
void FrmProperty::closeEvent(QCloseEvent* event) {
    dialog_.unload();
    event->accept();
}

} // namespace tarven::unitinput::ui
