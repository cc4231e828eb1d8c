/*
 * Builds the optimization window and ties its controls to the optimizer's form, which holds the
 * state. Typing and ticking write into optimizer_.form; the optimizer works on that form and calls
 * back, and showform() copies it to the widgets, with showing_ set so that its own changes are not
 * taken for the user's. Actions such as optimizing go through run(), while stop acts directly so
 * that it can reach a run in progress. Closing during a run stops it and waits for its end, and
 * replacing the project closes the window.
 */
#include "analysis/ui/frmoptzp.h"

#include "analysis/optimizationreport.h"
#include "analysis/oxygenanalysis.h"
#include "core/wastegrid.h"
#include "engine/driver.h"
#include "platform/clock.h"
#include "platform/qt/qtplatform.h"
#include "platform/qt/twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QFont>
#include <QRadioButton>

namespace tarven::analysis::ui {

using platform::fromQString;
using platform::namedButton;
using platform::placeTwips;
using platform::toQString;
using platform::twipsToPixels;

namespace {

// The design size (twips, the client area) and the grid of the layout.
constexpr double kWidth = 10020;
// The buttons start at 7300 and are 380 high, so they end at 7680, 80 above the lower edge.
constexpr double kHeight = 7760;
constexpr double kLine = 330;       // one line of the variables
constexpr double kTop = 120;
constexpr double kRowsTop = 3240;   // target row 0
constexpr double kRow = 300;
constexpr double kRuleGap = 60;     // the rule after rows 3 and 7
// The results line has the whole width between the last target row and
// the buttons: its longest texts (the search stopped, its best objective and
// what recalculates) need more than the top right of the window has.
constexpr double kResultsTop = 6990;
// The results line is 300 high and ends at 7290, just above the buttons.
constexpr double kButtonsTop = 7300;

// The top of line n, counted from 0: line(2) is 120 + 2 * 330 = 780.
double line(int n) { return kTop + n * kLine; }

// The columns of the variables: label, box and tick, and their first line.
struct Column {
    double label, labelWidth, box, boxWidth, tick;
};
// In the left column the box runs from 2100 to 3100 and its tick starts at 3120. A change to one
// of these numbers has to keep the others clear of it.
constexpr Column kLeft{120, 1950, 2100, 1000, 3120};
constexpr Column kMiddle{3450, 1800, 5280, 750, 6060};
constexpr Column kRight{6400, 2100, 8520, 850, 9400};
constexpr double kFontPoints = 8;
// The four set buttons under the variables, 1200 wide at steps of 1260,
// end 120 from the right edge.
constexpr double kSetButtonsLeft = kWidth - 120 - 3 * 1260 - 1200;

// Behind the value of the variable that form.trying names.
const QColor kTrying(192, 255, 192);

// Kept as a dynamic property, since controls of one kind share an object name and the index tells
// them apart.
void setindex(QObject* o, int i) { o->setProperty("index", i); }

// Changes the colour behind the text in the box's own palette and leaves the palette's other
// colours as they are.
void setback(QLineEdit* box, const QColor& c) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, c);
    box->setPalette(p);
}

} // namespace

// A window still on its project is raised with the context it already has. After a replacement the
// pointer moves to the new window, and the old one is left to its own closing.
FrmOptzp* FrmOptzp::show(QPointer<FrmOptzp>& window, Context context, QWidget* parent) {
    // One left from a project another has replaced is gone: a new one
    // opens on the project open.
    if (!window || window->optimizer().replaced()) window = new FrmOptzp(std::move(context), parent);
    FrmOptzp* w = window;
    w->QWidget::show();
    w->raise();
    w->activateWindow();
    return w;
}

namespace {

// The fields are filled by position, so their order here must match OptimizeContext. The lambdas
// hold the session by reference, so it must outlive the window and its optimizer.
OptimizeContext optimizecontext(const FrmOptzp::Context& c, std::function<void()> changed) {
    Session& s = c.session;
    // A caller may bring its own calculation. Without one, totalcalculate() runs on an engine
    // taken anew from the session for each call.
    std::function<void()> calculate = c.calculate;
    if (!calculate)
        calculate = [&s] {
            Engine e = s.engine();
            totalcalculate(e);
        };
    return OptimizeContext{s.project,
                           s.calc,
                           s.databases.unifac,
                           s.platform,
                           std::move(calculate),
                           s.databases.workfolder,
                           std::move(changed),
                           [&s] { s.setcompoundcaption(s.calc.curcompound.name); },
                           [&s](int n) { showdissolved(s.project, s.mainview().grid(), n); }};
}

} // namespace

// optimizer_ is built from context_, so context_ has to be declared before it in the class. The
// callback given to the optimizer runs showform(), which writes to widgets that exist only after
// build().
FrmOptzp::FrmOptzp(Context context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(std::move(context)),
      optimizer_(optimizecontext(context_, [this] { showform(); })) {
    setObjectName(QStringLiteral("frmoptzp"));
    setWindowTitle(QStringLiteral("Optimization"));
    setAttribute(Qt::WA_DeleteOnClose);
    QFont f = font();
    f.setPointSizeF(kFontPoints);
    setFont(f);
    // Must come before restore() and showform(): both can lead to writes to the widgets.
    build();
    // The Load handler: the stored settings and the compound.
    optimizer_.restore();
    showform();
    resize(twipsToPixels(kWidth), twipsToPixels(kHeight));
    // The optimizer is told first, because close() does not end the window during a run:
    // closeEvent() then stops the run and puts the closing off.
    listening_ = context_.session.projectreplaced.listen([this] {
        optimizer_.projectreplaced();
        close();
    });
}

void FrmOptzp::build() {
    auto label = [this](const char* name, const QString& caption, int index, double l, double t, double w) {
        auto* lb = new QLabel(caption, this);
        lb->setObjectName(QString::fromLatin1(name));
        // An index of -1 marks a label that stands alone and gets no property.
        if (index >= 0) setindex(lb, index);
        placeTwips(lb, l, t, w, kLine - 30);
        return lb;
    };
    // The compound's name (up to 40 characters) has the line up to the set
    // buttons, which stand at the right edge.
    label1_ = label("Label1", QStringLiteral("Compound name"), -1, kLeft.label, line(8) + 30, kSetButtonsLeft - 180);
    // The variables in their three columns.
    for (int k = 0; k < optimizeVariableCount; ++k) {
        const Column& c = k <= 7 ? kLeft : k <= 13 ? kMiddle : kRight;
        const int at = k <= 7 ? k : k <= 13 ? k - 8 + 2 : k - 14 + 3;
        const double top = line(at);
        // From variable 4 on the labels share one name and get an index that starts at 0 there, so
        // variable 6 is Label8 with index 2.
        const char* name = k == 0 ? "Label2" : k == 1 ? "Label3" : k == 2 ? "Label4" : k == 3 ? "Label6" : "Label8";
        QLabel* lb = label(name, QString::fromLatin1(variableCaptions[static_cast<std::size_t>(k)]), k >= 4 ? k - 4 : -1,
                           c.label, top + 30, c.labelWidth);
        if (k >= 3) lb->setToolTip(QStringLiteral("Click to update"));
        // A QLabel has no click signal, so eventFilter() turns a mouse release on it into
        // labelclick().
        lb->installEventFilter(this);
        varlabel_[static_cast<std::size_t>(k)] = lb;
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text1"));
        setindex(box, k);
        placeTwips(box, c.box, top, c.boxWidth, kLine - 30);
        box->setAutoFillBackground(true);
        text1_[static_cast<std::size_t>(k)] = box;
        // textEdited comes from typing and not from setText(), so showform() does not set this
        // off.
        connect(box, &QLineEdit::textEdited, this, [this, k](const QString& t) {
            optimizer_.form.text1[static_cast<std::size_t>(k)] = fromQString(t);
        });
        auto* tick = new QCheckBox(this);
        tick->setObjectName(QStringLiteral("Check1"));
        setindex(tick, k);
        placeTwips(tick, c.tick, top + 15, 270, kLine - 60);
        check1_[static_cast<std::size_t>(k)] = tick;
        // Unlike textEdited, toggled also comes from setChecked(), so showing_ has to keep the
        // writes of showform() out.
        connect(tick, &QCheckBox::toggled, this, [this, k](bool on) {
            if (!showing_) optimizer_.form.check1[static_cast<std::size_t>(k)] = on;
        });
    }
    // The top of the middle column: the mode, the step and the passes.
    const char* modes[2] = {"concentration", "dissolved organics"};
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(modes[i]), this);
        o->setObjectName(QStringLiteral("Option1"));
        setindex(o, i);
        placeTwips(o, kMiddle.label + i * 1500, line(0), i == 0 ? 1500 : 1950, kLine - 30);
        option1_[static_cast<std::size_t>(i)] = o;
        // A change of mode switches one button off and the other on; the form takes the mode from
        // the one going on.
        connect(o, &QRadioButton::toggled, this, [this, i](bool on) {
            if (showing_ || !on) return;
            optimizer_.form.mode = i == 0 ? RowMode::Concentration : RowMode::DissolvedOrganics;
        });
    }
    // The step and the number of passes stay in the form as typed text; nothing is checked at this
    // point.
    text4_ = new QLineEdit(this);
    text4_->setObjectName(QStringLiteral("Text4"));
    text4_->setToolTip(QStringLiteral("The fraction change"));
    placeTwips(text4_, kMiddle.label, line(1), 600, kLine - 30);
    connect(text4_, &QLineEdit::textEdited, this, [this](const QString& t) { optimizer_.form.text4 = fromQString(t); });
    label(
        "Label11", QStringLiteral("number passes"), -1, kMiddle.label + 660, line(1) + 30, 1300);
    text6_ = new QLineEdit(this);
    text6_->setObjectName(QStringLiteral("Text6"));
    text6_->setToolTip(QStringLiteral("The number of macroiterations"));
    placeTwips(text6_, kMiddle.label + 2000, line(1), 700, kLine - 30);
    connect(text6_, &QLineEdit::textEdited, this, [this](const QString& t) { optimizer_.form.text6 = fromQString(t); });
    // The results line above the buttons; at the top right the objective and its form.
    label7_ = label("Label7", QString(), -1, 120, kResultsTop, kWidth - 240);
    label7_->setToolTip(QStringLiteral("These are the results of the optimization, the sum of the squares of the "
                                       "residuals of the difference/number."));
    label10_ = label("Label10", QStringLiteral("Label10"), -1, kRight.label, line(2) + 30, 1500);
    // Radio buttons with the same parent exclude one another. The frame gives this pair a parent
    // of its own, apart from the mode pair, and the positions of its buttons count from the
    // frame's corner.
    auto* frame = new QGroupBox(QStringLiteral("optzn method"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    placeTwips(frame, 7700, line(1) - 60, kWidth - 7700 - 120, 2 * kLine + 30);
    const char* forms[2] = {"ratio", "difference"};
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(forms[i]), frame);
        o->setObjectName(QStringLiteral("Option2"));
        setindex(o, i);
        placeTwips(o, 90 + i * 900, 270, i == 0 ? 800 : 1200, kLine - 60);
        option2_[static_cast<std::size_t>(i)] = o;
        connect(o, &QRadioButton::toggled, this, [this, i](bool on) {
            if (!showing_ && on) optimizer_.form.ratio = i == 0;
        });
    }

    // The buttons under the variables.
    auto button = [this](const char* name, const char* caption, double l, double t, double w, const char* tip = "") {
        QPushButton* b = namedButton(this, name, QString::fromLatin1(caption), QString::fromLatin1(tip));
        placeTwips(b, l, t, w, 380);
        return b;
    };
    const double under = line(8);
    connect(button("Command10", "Apply set", kSetButtonsLeft, under, 1200,
                   "Apply the ticked values above to the project; an unticked value is not applied."),
            &QPushButton::clicked, this,
            [this] { run([this] { optimizer_.applyset(); }); });
    // View does not go through run(), as it only writes a report from the form and the results as
    // they stand.
    connect(button("Command11", "View", kSetButtonsLeft + 1260, under, 1200), &QPushButton::clicked, this,
            [this] { view(); });
    connect(button("Command8", "Save set", kSetButtonsLeft + 2520, under, 1200), &QPushButton::clicked, this,
            [this] { run([this] { optimizer_.saveset(); }); });
    connect(button("Command9", "Load set", kSetButtonsLeft + 3780, under, 1200), &QPushButton::clicked, this,
            [this] { run([this] { optimizer_.loadset(); }); });

    // The target rows.
    for (int i = 0; i < targetRowCount; ++i) {
        // Each rule moves the rows after it down by 60: row 4 starts at 3240 + 1200 + 60 = 4500
        // and row 8 at 3240 + 2400 + 120 = 5760.
        const double top = kRowsTop + i * kRow + (i > 3 ? kRuleGap : 0) + (i > 7 ? kRuleGap : 0);
        auto box = [this, i, top](const char* name, double l, double w, const char* tip) {
            auto* b = new QLineEdit(this);
            b->setObjectName(QString::fromLatin1(name));
            setindex(b, i);
            b->setToolTip(QString::fromLatin1(tip));
            placeTwips(b, l, top, w, kRow - 20);
            return b;
        };
        const auto r = static_cast<std::size_t>(i);
        text3_[r] = box("Text3", 120, 600, "These are the numbers of the units to be used in the optimization.");
        label5_[r] = label("Label5", QStringLiteral("Label5"), i, 780, top + 20, 2300);
        text2_[r] = box("Text2", 3120, 700, "These values are the measured values for the unit exit concentration.");
        label9_[r] = label("Label9", QStringLiteral("Label9"), i, 3880, top + 20, 5160);
        label9_[r]->setToolTip(QStringLiteral(
            "f bio: the share biodegraded. frem: what leaves the unit in its water over what entered it (its "
            "water and the gas it takes in); above 1 the water took compound up from the line's gas. fr agit: "
            "the share of the surface the aerators agitate (mix tanks and aerated basins only)."));
        text5_[r] = box("Text5", 9100, 700, "This is the fraction of recycle that is used, 0 =not apply.");
        // While a unit number is being typed the row is refreshed with false and tellrefused() is
        // not called. The finished entry is refreshed with true and then calls it, so half a
        // number brings no refusal.
        connect(text3_[r], &QLineEdit::textEdited, this, [this, i](const QString& t) {
            optimizer_.form.text3[static_cast<std::size_t>(i)] = fromQString(t);
            optimizer_.refreshrow(i, false);
            showform();
        });
        connect(text3_[r], &QLineEdit::editingFinished, this, [this, i] {
            // During a run the row stays as the last typed character left it.
            if (optimizer_.running()) return;
            optimizer_.refreshrow(i, true);
            showform();
            optimizer_.tellrefused();
        });
        connect(text2_[r], &QLineEdit::textEdited, this, [this, i](const QString& t) {
            optimizer_.form.text2[static_cast<std::size_t>(i)] = fromQString(t);
            optimizer_.targetchange(i, false);
            showform();
        });
        // A waste row's target is written (or refused) once it is typed.
        connect(text2_[r], &QLineEdit::editingFinished, this, [this, i] {
            // The target is handed on during a run as well; tellrefused() is held back until none
            // is in progress.
            optimizer_.targetchange(i, true);
            showform();
            if (!optimizer_.running()) optimizer_.tellrefused();
        });
        // The recycle fraction is only stored; the row is not refreshed for it.
        connect(text5_[r], &QLineEdit::textEdited, this, [this, i](const QString& t) {
            optimizer_.form.text5[static_cast<std::size_t>(i)] = fromQString(t);
        });
    }
    // Rules above row 0 and after rows 3 and 7.
    for (double y : {kRowsTop - 50, kRowsTop + 4 * kRow + 5, kRowsTop + 8 * kRow + kRuleGap + 5}) {
        // The second rule lies at 3240 + 1200 + 5 = 4445, between the end of row 3 at 4420 and the
        // start of row 4 at 4500.
        auto* rule = new QFrame(this);
        rule->setFrameShape(QFrame::HLine);
        placeTwips(rule, 120, y, kWidth - 240, 30);
    }

    // The buttons at the bottom.
    // Widths by caption, 200 twips apart.
    double x = 120;
    // Hands out the left edge of the next button and moves x past it, so the buttons have to be
    // made in the order they stand: the first at 120, the second at 120 + 1100 + 200 = 1420, the
    // third at 2520. The width given here must match the one given to button().
    auto next = [&x](double w) {
        const double at = x;
        x += w + 200;
        return at;
    };
    command4_ = button("Command4", "Optimize", next(1100), kButtonsTop, 1100,
                       "Use this button to optimize and automatically change the above numbers.");
    connect(command4_, &QPushButton::clicked, this, [this] { run([this] { optimizer_.optimize(); }); });
    // Called directly: run() returns at once while the optimizer is running, so a stop sent
    // through it would be lost.
    connect(button("Command5", "stop", next(900), kButtonsTop, 900, "Use this button to stop the optimization."),
            &QPushButton::clicked, this, [this] { optimizer_.stop(); });
    connect(button("Command2", "Update compound", next(1800), kButtonsTop, 1800,
                   "Use this button to save the optimization data so that it can be stored with this project's "
                   "files."),
            &QPushButton::clicked, this, [this] { optimizer_.updatecompound(); });
    // It stores the rows and variables 3 to 8 in the settings record: no
    // unit changes.
    connect(button("Command7", "Store rows", next(1500), kButtonsTop, 1500,
                   "Use this button to store the target rows and the values of variables 3 to 8 with this "
                   "project's files; no unit is changed."),
            &QPushButton::clicked, this,
            [this] { optimizer_.updateunits(); });
    command1_ = button("Command1", "Evaluate", next(1100), kButtonsTop, 1100,
                       "Recalculate with input values to the left: only the ticked values above are applied, "
                       "an unticked value is not.");
    connect(command1_, &QPushButton::clicked, this, [this] { run([this] { optimizer_.evaluate(); }); });
    connect(button("Command6", "print", next(900), kButtonsTop, 900), &QPushButton::clicked, this, [this] { print(); });
    connect(button("Command3", "erase", next(900), kButtonsTop, 900, "eliminate optimization data in line definitions."),
            &QPushButton::clicked, this, [this] { optimizer_.erase(); });

    // The tooltips of the first nine variables and rows.
    for (int k = 0; k <= 8; ++k) {
        // Comes after the rows are built, because label5_ is filled there. The three arrays need
        // at least nine entries for this loop.
        const auto kk = static_cast<std::size_t>(k);
        check1_[kk]->setToolTip(QStringLiteral("check to use in the optimization."));
        text1_[kk]->setToolTip(
            QStringLiteral("These values are used for all units numbered below for the optimization."));
        label5_[kk]->setToolTip(
            QStringLiteral("The name of the unit, followed by the predicted concentration in the unit."));
    }
}

// Copies the form to the widgets. It runs when the optimizer reports a change and also from the
// typing handlers, so it must not disturb a box that is being edited.
void FrmOptzp::showform() {
    const OptimizeForm& f = optimizer_.form;
    showing_ = true;
    auto settext = [](QLineEdit* box, const std::string& t) {
        const QString q = toQString(t);
        // setText() would move the cursor to the end and drop the selection even for the same
        // text, so typing in the middle of a number would jump.
        if (box->text() != q) box->setText(q);
    };
    label1_->setText(toQString(f.label1));
    for (int k = 0; k < optimizeVariableCount; ++k) {
        const auto kk = static_cast<std::size_t>(k);
        settext(text1_[kk], f.text1[kk]);
        check1_[kk]->setChecked(f.check1[kk]);
        // White is set again for the other variables, which clears the mark of the one tried
        // before. When trying matches no variable, no box is marked.
        setback(text1_[kk], f.trying == k ? kTrying : QColor(Qt::white));
    }
    for (std::size_t r = 0; r < static_cast<std::size_t>(targetRowCount); ++r) {
        settext(text3_[r], f.text3[r]);
        settext(text2_[r], f.text2[r]);
        settext(text5_[r], f.text5[r]);
        label5_[r]->setText(toQString(f.label5[r]));
        label9_[r]->setText(toQString(f.label9[r]));
    }
    settext(text4_, f.text4);
    settext(text6_, f.text6);
    // Qt does not uncheck the checked button of an exclusive pair directly; checking its partner
    // does that. Setting both therefore works for either mode, whichever was on before.
    option1_[0]->setChecked(f.mode == RowMode::Concentration);
    option1_[1]->setChecked(f.mode == RowMode::DissolvedOrganics);
    option2_[0]->setChecked(f.ratio);
    option2_[1]->setChecked(!f.ratio);
    label7_->setText(toQString(f.label7));
    label10_->setText(toQString(f.label10));
    showing_ = false;
}

// Disables the two buttons that calculate. The others that go through run() stay enabled and are
// turned away there while the optimizer is running, and stop remains usable.
void FrmOptzp::running(bool on) {
    command4_->setEnabled(!on);
    command1_->setEnabled(!on);
    setCursor(on ? Qt::WaitCursor : Qt::ArrowCursor);
}

// Wraps an action of the optimizer: one started during a run is dropped without a message. The
// window may be gone when the action returns, so the pointer is tested before a member is used
// again.
void FrmOptzp::run(const std::function<void()>& action) {
    if (optimizer_.running()) return;
    running(true);
    QPointer<FrmOptzp> alive(this);
    action();
    if (!alive) return;
    running(false);
    showform();
    raise();
    // Comes last: a close that closeEvent() put off is carried out here, once the action has
    // ended.
    if (closepending_) close();
}

void FrmOptzp::print() {
    // The rows name units of the project the window was opened on.
    if (optimizer_.replaced() || !optimizer_.rowsread("nothing is printed")) return;
    Session& s = context_.session;
    // Holds references to the session's project, calculation and report, so it is made for this
    // one call and not kept.
    OxygenContext x{s.project, s.calc, s.report, s.window.unittypes, s.databases.params, platform::datetext(s.platform.clock.now())};
    oxygenreport(x, optimizer_.form.text3);
    // The report is written to the session even when nothing is set to show it.
    if (context_.showReport) context_.showReport();
}

void FrmOptzp::view() {
    // The same two conditions as in print(): the project must still be the one the window was
    // opened on, and the rows must have been read. The text passed says what is left undone.
    if (optimizer_.replaced() || !optimizer_.rowsread("nothing is shown")) return;
    Session& s = context_.session;
    optimizationreport(optimizer_.form, s.project, s.calc, s.report, platform::datetext(s.platform.clock.now()));
    if (context_.showReport) context_.showReport();
}

bool FrmOptzp::eventFilter(QObject* watched, QEvent* event) {
    // Reacts to the release of any mouse button. The place of the watched label in varlabel_ is
    // the number of its variable.
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int k = 0; k < optimizeVariableCount; ++k)
            if (watched == varlabel_[static_cast<std::size_t>(k)]) {
                optimizer_.labelclick(k);
                showform();
                // True ends the event here, so the label itself does not get it.
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmOptzp::closeEvent(QCloseEvent* event) {
    // A run in progress is stopped first; the window closes when it ends.
    if (optimizer_.running()) {
        // The run ends some time after this call, and run() finds closepending_ set on its way
        // out. Ignoring the event keeps the window, and the optimizer it holds, alive until then.
        optimizer_.stop();
        closepending_ = true;
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace tarven::analysis::ui
