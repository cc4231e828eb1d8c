/*
 * Builds the walk-through window and keeps it in step with a WalkThrough object, which holds the
 * state. A click or typed text goes to a method or field of walk_, and for most controls refresh()
 * then copies the resulting state back to the window. The constructor lays the controls out in
 * twips from their measured captions, loads the logic, fills two of the lists and refreshes last,
 * because refresh() touches controls from all parts of the window. Buttons of one control array
 * share an object name and are told apart by their "index" property.
 */
#include "guidance/ui/frmwalk.h"

#include "platform/qt/qtplatform.h"
#include "platform/qt/twips.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace tarven::guidance::ui {

namespace {

using platform::fromQString;
using platform::toQString;
using platform::twipsToPixels;

// Places and sizes in twips, 1440 to the inch. Several serve as lower limits: the constructor
// widens or moves a control when its caption, measured in the current font, needs more room than
// the design gives it.
constexpr double kWidth = 7185;
constexpr double kHeight = 8685;
constexpr double kRowsTop = 3960;
constexpr double kRowStep = 360;
constexpr double kLine = 360;
constexpr double kMargin = 240;
constexpr double kBoxLeft = 480;
constexpr double kBoxWidth = 735;
constexpr double kLabelLeft = 1320;
constexpr double kLabelWidth = 3495;
constexpr double kEditLeft = 4920;
constexpr double kWasteLeft = 6240;
constexpr double kGap = 105;

void place(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

// Twips a control needs for its caption.
double need(QWidget* w) { return platform::pixelsToTwips(w->sizeHint().width()); }

// A negative index marks a control that belongs to no array; it gets no "index" property at all.
void setIndex(QWidget* w, int index) {
    if (index >= 0) w->setProperty("index", index);
}

// The window closes itself when the walk-through is done.
WalkThrough::Hooks closing(WalkThrough::Hooks h, QWidget* self) {
    // The caller's hook is moved out before h.close is overwritten, so the new function can run it
    // first and close the window second. An empty hook is allowed and skipped.
    auto close = std::move(h.close);
    h.close = [self, close] {
        if (close) close();
        // With WA_DeleteOnClose Qt deletes the window later, from the event loop, so a handler
        // that calls refresh() after the walk-through has closed it still finds its controls.
        self->close();
    };
    return h;
}

} // namespace

// One window per pointer: the QPointer turns null by itself when the closed window is deleted, and
// the next call then builds a new one. While a window exists, the session and hooks passed here
// are not used; it keeps those it was built with. The refresh() makes a window that was already
// open show the present state.
FrmWalk* FrmWalk::open(QPointer<FrmWalk>& window, Session& session, WalkThrough::Hooks hooks, QWidget* parent) {
    if (!window) window = new FrmWalk(session, std::move(hooks), parent);
    window->refresh();
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// The window is the parent and so owns the button. The name may repeat within a control array; the
// constructor's second pass over the rows finds buttons by name and index.
QPushButton* FrmWalk::button(const char* name, const QString& caption, int index) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    setIndex(b, index);
    return b;
}

QCheckBox* FrmWalk::check(const char* name, const QString& caption) {
    auto* c = new QCheckBox(caption, this);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// Works from top to bottom: `top` holds the next free line and `right` the widest extent so far,
// and the window takes its size from both at the end. The signals used are clicked, textEdited and
// itemClicked, which come from the user and not from setChecked() or setText(), so refresh()
// cannot set off the handlers again.
FrmWalk::FrmWalk(Session& session, WalkThrough::Hooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window), walk_(session, closing(std::move(hooks), this)) {
    setObjectName(QStringLiteral("frmwalk"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Walk through new project creation steps"));

    // Starts at 7185 - 240 = 6945; adding the margin back at the end gives the design width of
    // 7185 unless some caption reached further.
    double right = kWidth - kMargin; // the right edge the widest control reaches
    auto widen = [&](double r) { right = std::max(right, r); };

    auto* label3 = new QLabel(QStringLiteral("As you take each step you may mouse click on the circle next to each "
                                             "step to track your progress."),
                              this);
    label3->setObjectName(QStringLiteral("Label3"));
    label3->setWordWrap(true);

    // Steps 1 to 4: the step's box, its Help button and its Go button.
    struct Step {
        const char* check;
        const char* caption;
        const char* help;
        int go;
        const char* gocaption;
        const char* gotip;
    };
    // A `go` of -1 means the step has no Go button; otherwise it is both the index of the button
    // and the number handed to walk_.go(). The order of the rows matters, since the position,
    // counted from 1, is the number given to walk_.help().
    const Step steps[] = {
        {"Check4", "Step 1 collect information about units", "Command3", -1, nullptr, nullptr},
        {"Check5", "Step 2 collect information about wastes", "Command4", -1, nullptr, nullptr},
        {"Check6", "Step 3 identify compounds present in the wastes", "Command5", 0, "Go select compounds",
         "This will open another window.  You will then return here."},
        {"Check7", "Step 4 fill out the waste property spreadsheet", "Command6", 1, "Go specify wastes",
         "This will open a special waste spreadsheet.  You will then return here."},
    };
    // The first step starts where the instruction text ends: that label is placed at 120 with a
    // height of 480.
    double top = 600;
    int stepno = 1;
    for (const Step& st : steps) {
        QCheckBox* c = check(st.check, QString::fromLatin1(st.caption));
        place(c, kMargin, top, need(c), kLine - 30);
        double x = kMargin + need(c) + kGap;
        QPushButton* h = button(st.help, QStringLiteral("Help"));
        // Help is at least 600 twips wide, and the same maximum is used to move x on, so a Go
        // button cannot overlap a Help button widened by its font.
        place(h, x, top, std::max(600.0, need(h)), kLine - 30);
        x += std::max(600.0, need(h)) + kGap;
        connect(h, &QPushButton::clicked, this, [this, stepno] { walk_.help(stepno); });
        if (st.go >= 0) {
            QPushButton* g = button("Command2", QString::fromLatin1(st.gocaption), st.go);
            g->setToolTip(QString::fromLatin1(st.gotip));
            place(g, x, top, need(g), kLine - 30);
            x += need(g);
            // The number is copied because the lambda outlives both the table and the loop's
            // reference to its row.
            const int go = st.go;
            connect(g, &QPushButton::clicked, this, [this, go] {
                walk_.go(go);
                refresh();
            });
        }
        widen(x);
        top += kLine;
        ++stepno;
    }

    auto* label1 = new QLabel(QStringLiteral("Do either 5a procedures or 5b procedures"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    QPalette red = label1->palette();
    red.setColor(QPalette::WindowText, QColor(0xC0, 0x00, 0x00));
    label1->setPalette(red);
    place(label1, kMargin, top, need(label1), kLine - 30);
    top += kLine;

    check2_ = check("Check2", QStringLiteral("Step 5a  drop units into the TARVEN sheet, then edit the properties of "
                                             "each unit. [option 1]"));
    place(check2_, kMargin, top, need(check2_), kLine - 30);
    widen(kMargin + need(check2_));
    // The two step 5 boxes report their option number, 0 for 5a and 1 for 5b. refresh() then sets
    // both boxes from step5a and step5b, so choosing one can change the other if the logic says
    // so.
    connect(check2_, &QCheckBox::clicked, this, [this](bool on) {
        walk_.choosestep5(0, on);
        refresh();
    });
    top += kLine;
    QPushButton* back = button("Command2", QStringLiteral("Go back to the main screen and manually place the units"), 2);
    back->setToolTip(QStringLiteral("This is the best option if you wish to develop a system of units."));
    place(back, kBoxLeft, top, need(back), kLine - 30);
    widen(kBoxLeft + need(back));
    connect(back, &QPushButton::clicked, this, [this] { walk_.go(2); });
    top += kLine;
    check3_ = check("Check3", QStringLiteral("or, Step 5b enter the unit information in a serial treatment train "
                                             "[option2]"));
    place(check3_, kMargin, top, need(check3_), kLine - 30);
    widen(kMargin + need(check3_));
    connect(check3_, &QCheckBox::clicked, this, [this](bool on) {
        walk_.choosestep5(1, on);
        refresh();
    });
    top += kLine;

    // The buttons above the rows.
    {
        double x = kBoxLeft;
        QPushButton* d1 = button("Command7", QStringLiteral("Edit defaults 1"), 0);
        QPushButton* d2 = button("Command7", QStringLiteral("Edit defaults 2"), 1);
        QPushButton* autoc = button("Command8", QStringLiteral("Auto configure"));
        autoc->setToolTip(QStringLiteral("This will provide a set of configurations for selection. "));
        QPushButton* hints = button("Command9", QStringLiteral("Help"));
        hints->setToolTip(QStringLiteral("Hints for this walkthrough."));
        for (QPushButton* b : {d1, d2, autoc, hints}) {
            place(b, x, top, need(b), kLine - 30);
            x += need(b) + kGap;
        }
        widen(x);
        connect(d1, &QPushButton::clicked, this, [this] { walk_.editdefaults(0); });
        connect(d2, &QPushButton::clicked, this, [this] { walk_.editdefaults(1); });
        connect(autoc, &QPushButton::clicked, this, [this] {
            walk_.autoconfigure();
            refresh();
        });
        connect(hints, &QPushButton::clicked, this, [this] { walk_.hints(); });
    }
    top += kLine;

    // The rows, from the Part's own top downward when the steps leave room.
    const double rowsTop = std::max(kRowsTop, top + kLine);
    auto* label4 = new QLabel(QStringLiteral("number (1-49)"), this);
    label4->setObjectName(QStringLiteral("Label4"));
    place(label4, kBoxLeft - 120, rowsTop - kLine, need(label4), kLine - 30);
    auto* label5 = new QLabel(QStringLiteral("type of unit for each number (display only)"), this);
    label5->setObjectName(QStringLiteral("Label5"));

    // The type label is wide enough for its longest own caption.
    auto* probe = new QLabel(QString::fromLatin1(WalkThrough::unknowntype.data(),
                                                 static_cast<int>(WalkThrough::unknowntype.size())),
                             this);
    // The probe gets the same box frame as the real type labels, so that its size hint includes
    // the frame.
    probe->setFrameShape(QFrame::Box);
    const double labelWidth = std::max(kLabelWidth, need(probe) + 60);
    // Deleting the probe also takes it out of the window's children, so it does not appear when
    // the window is shown.
    delete probe;
    // The second heading moves right when the first one's caption is too wide to end before it.
    const double label5Left = std::max(kLabelLeft, kBoxLeft - 120 + need(label4) + kGap);
    place(label5, label5Left, rowsTop - kLine, need(label5), kLine - 30);
    widen(label5Left + need(label5));
    // With the design label width this is 1320 + 3495 + 105 = 4920, exactly kEditLeft; a wider
    // type label pushes both button columns to the right.
    const double editLeft = std::max(kEditLeft, kLabelLeft + labelWidth + kGap);

    // The widths of the two button columns are the largest any row needs, so they are known only
    // after the loop. The buttons are therefore created here and placed in a second pass.
    double editWidth = 0;
    double wasteWidth = 0;
    for (int r = 0; r < walkRows; ++r) {
        const double y = rowsTop + r * kRowStep;
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text1"));
        box->setProperty("index", r);
        if (r < 3) box->setToolTip(QStringLiteral("Mouse click on the box to the right to obtain a selection menu."));
        place(box, kBoxLeft, y, kBoxWidth, kRowStep - 45);
        // The typed text goes to the logic first, and refresh() then shows the type that belongs
        // to it. If the logic keeps a different text, the box takes that one.
        connect(box, &QLineEdit::textEdited, this, [this, r](const QString& t) {
            walk_.setnumber(r, fromQString(t));
            refresh();
        });
        text1_[static_cast<std::size_t>(r)] = box;

        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Label6"));
        label->setProperty("index", r);
        label->setFrameShape(QFrame::Box);
        label->setAutoFillBackground(true);
        QPalette grey = label->palette();
        grey.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
        label->setPalette(grey);
        if (r < 4) label->setToolTip(QStringLiteral("Mouse click on this box to obtain a selection menu."));
        // A QLabel has no click signal; eventFilter() turns the mouse press into a call for this
        // row.
        label->installEventFilter(this);
        place(label, kLabelLeft, y, labelWidth, kRowStep - 45);
        label6_[static_cast<std::size_t>(r)] = label;

        QPushButton* edit = button("Command1", QStringLiteral("Edit properties"), r);
        if (r == 0) edit->setToolTip(QStringLiteral("Change the properties of the unit that you have selected."));
        // The floor is 6240 - 4920 - 105 = 1215 twips, which puts the Waste column at its design
        // place, 6240, when no caption or label needs more.
        editWidth = std::max({editWidth, need(edit), kWasteLeft - kEditLeft - kGap});
        connect(edit, &QPushButton::clicked, this, [this, r] {
            walk_.editproperties(r);
            refresh();
        });
        QPushButton* waste = button("Command10", QStringLiteral("Waste"), r);
        if (r == 0) waste->setToolTip(QStringLiteral("Select the waste type with this button.  Waste 1 already is located here."));
        else if (r < 4) waste->setToolTip(QStringLiteral("Select waste streams discharged into this point."));
        wasteWidth = std::max({wasteWidth, need(waste), 720.0});
        connect(waste, &QPushButton::clicked, this, [this, r] {
            walk_.wastebutton(r);
            refresh();
        });
    }
    const double wasteLeft = editLeft + editWidth + kGap;
    // The buttons were not kept in members, so they are looked up again among the window's
    // children by name and matched to their row by index.
    for (int r = 0; r < walkRows; ++r) {
        const double y = rowsTop + r * kRowStep;
        for (QPushButton* b : findChildren<QPushButton*>(QStringLiteral("Command1")))
            if (b->property("index").toInt() == r) place(b, editLeft, y, editWidth, kRowStep - 45);
        for (QPushButton* b : findChildren<QPushButton*>(QStringLiteral("Command10")))
            if (b->property("index").toInt() == r) place(b, wasteLeft, y, wasteWidth, kRowStep - 45);
    }
    widen(wasteLeft + wasteWidth);

    // The lists over the rows.
    const double shift = rowsTop - kRowsTop;
    list1_ = new QListWidget(this);
    list1_->setObjectName(QStringLiteral("List1"));
    place(list1_, 2040, 3960 + shift, 2895, 3570);
    // The logic gets the row number, counted from 0, so the items must stay in the order of
    // templatelist. The same holds for the other two lists and their vectors.
    connect(list1_, &QListWidget::itemClicked, this, [this] {
        walk_.templateclick(list1_->currentRow());
        refresh();
    });
    list2_ = new QListWidget(this);
    list2_->setObjectName(QStringLiteral("List2"));
    place(list2_, 2520, 3960 + shift, 2655, 3570);
    connect(list2_, &QListWidget::itemClicked, this, [this] {
        walk_.typelistclick(list2_->currentRow());
        refresh();
    });
    list3_ = new QListWidget(this);
    list3_->setObjectName(QStringLiteral("List3"));
    place(list3_, 2160, 4080 + shift, 2295, 2595);
    // The row number is read and used before refresh(), which may clear and refill this very list.
    connect(list3_, &QListWidget::itemClicked, this, [this] {
        walk_.wastelistclick(list3_->currentRow());
        refresh();
    });

    // With ten rows from 4200 this is 4200 + 3600 + 120 = 7920, below the lower edge of the lists.
    top = rowsTop + walkRows * kRowStep + 120;
    check1_ = check("Check1", QStringLiteral("I have completed the above steps! (click the box on the left)"));
    place(check1_, kMargin, top, need(check1_), kLine - 30);
    widen(kMargin + need(check1_));
    // A click reports 1 or 0. The value 2, which refresh() shows as a half-checked box, is not
    // produced here.
    connect(check1_, &QCheckBox::clicked, this, [this](bool on) {
        walk_.setcompleted(on ? 1 : 0);
        refresh();
    });
    top += kLine;
    text2_ = new QLineEdit(this);
    text2_->setObjectName(QStringLiteral("Text2"));
    place(text2_, kMargin, top, 1800, kLine - 30);
    // No refresh is needed: the box already shows the text that the field receives.
    connect(text2_, &QLineEdit::textEdited, this, [this](const QString& t) { walk_.projectname = fromQString(t); });
    command11_ = button("Command11", QStringLiteral("I wish to save my work with the name on the left. (you may edit the name.)"));
    place(command11_, kMargin + 1800 + kGap, top, need(command11_), kLine - 30);
    widen(kMargin + 1800 + kGap + need(command11_));
    connect(command11_, &QPushButton::clicked, this, [this] { walk_.save(); });
    top += kLine;
    command12_ = button("Command12", QStringLiteral("I wish to use TARVEN to [View] my project."));
    place(command12_, kMargin + 1800 + kGap, top, need(command12_), kLine - 30);
    connect(command12_, &QPushButton::clicked, this, [this] { walk_.view(); });
    top += kLine;

    const double width = right + kMargin;
    // The instruction text is placed last because it spans the whole window, whose width is known
    // only now.
    place(label3, kMargin, 120, width - 2 * kMargin, 480);
    // With ten rows, top has reached 9000 and the content needs 9120 twips, more than the design
    // height of 8685.
    const double height = std::max(kHeight - platform::frameTwips, top + 120);
    resize(twipsToPixels(width), twipsToPixels(height));

    // The lists are copied after load(), so they show what it leaves in them. Both are filled just
    // once; refresh() only shows or hides them.
    walk_.load();
    list1_->clear();
    for (const std::string& n : walk_.templatelist) {
        list1_->addItem(toQString(n));
        // count() - 1 is the index of the item just added, which pairs each template with its
        // description in list order.
        const std::string_view d = templatedescription(list1_->count() - 1);
        list1_->item(list1_->count() - 1)->setToolTip(toQString(std::string(d)));
    }
    list2_->clear();
    for (const std::string& n : walk_.typelist) list2_->addItem(toQString(n));
    refresh();
}

// Copies state one way, from walk_ to the controls, and may be called at any time after the
// controls exist. A new piece of visible state needs a line here, or the handlers will change it
// without any effect on the window.
void FrmWalk::refresh() {
    for (int r = 0; r < walkRows; ++r) {
        QLineEdit* box = text1_[static_cast<std::size_t>(r)];
        const QString t = toQString(walk_.numbers[static_cast<std::size_t>(r)]);
        // setText() puts the caret at the end, so an unchanged text is left alone; otherwise
        // typing in the middle of a number would throw the caret to the end at each key.
        if (box->text() != t) {
            const QSignalBlocker block(box);
            box->setText(t);
        }
        label6_[static_cast<std::size_t>(r)]->setText(toQString(walk_.typelabels[static_cast<std::size_t>(r)]));
    }
    {
        const QSignalBlocker b2(check2_), b3(check3_), b1(check1_);
        check2_->setChecked(walk_.step5a);
        check3_->setChecked(walk_.step5b);
        // Any value other than 1 and 2 shows as unchecked.
        check1_->setCheckState(walk_.completed == 1 ? Qt::Checked
                               : walk_.completed == 2 ? Qt::PartiallyChecked
                                                      : Qt::Unchecked);
    }
    list1_->setVisible(walk_.templatelistshown);
    list2_->setVisible(walk_.typelistshown);
    // Unlike the other two, this list is refilled on each refresh while it is shown, because its
    // entries may differ from one row to another; its selection is lost with that.
    if (walk_.wastelistshown) {
        const QSignalBlocker block(list3_);
        list3_->clear();
        for (const std::string& e : walk_.wastelist) list3_->addItem(toQString(e));
    }
    list3_->setVisible(walk_.wastelistshown);
    // A shown list must lie above the row controls it covers. isVisible() is false until the
    // window itself is on screen, so the call from the constructor raises none. Should several be
    // shown, list3_ ends on top.
    for (QListWidget* l : {list1_, list2_, list3_})
        if (l->isVisible()) l->raise();
    text2_->setVisible(walk_.builtshown);
    // The name box, the save button and the view button appear together under builtshown, but the
    // name is kept up to date even while hidden.
    if (text2_->text() != toQString(walk_.projectname)) text2_->setText(toQString(walk_.projectname));
    command11_->setVisible(walk_.builtshown);
    command12_->setVisible(walk_.builtshown);
}

// Handles a press of any mouse button on a type label and returns true, so the press goes no
// further. Events for other objects and of other types take the normal path.
bool FrmWalk::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (int r = 0; r < walkRows; ++r)
            if (watched == label6_[static_cast<std::size_t>(r)]) {
                walk_.labelpressed(r);
                refresh();
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarven::guidance::ui
