/*
 * Builds the compound properties window and keeps its controls equal to the state of a
 * CompoundEditor, which holds the values. A typed text goes from its box to editor_.settext, and
 * refresh then writes texts, captions and colours back from the editor; refreshing_ keeps those
 * writes from counting as typing. Boxes go by number, and the editor uses the same numbers. An
 * event filter computes pop-up texts when a tooltip is due and turns a right click on certain
 * controls into help. The constructor builds the controls before it loads the editor, since
 * refresh writes to them.
 */
#include "compoundtools/ui/frmedit.h"

#include "compoundtools/estimateviews.h"
#include "compoundtools/ui/frmeditunifac.h"
#include "compoundtools/ui/windowparts.h"
#include "core/textutil.h"
#include "platform/qt/qtplatform.h"
#include "platform/qt/twips.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

namespace tarven::compoundtools::ui {

using platform::fromQString;
using platform::namedButton;
using platform::placeTwips;
using platform::toQString;
using platform::twipsToPixels;

namespace {

constexpr double kClientWidth = 7365;  // the outer 7485 less the frame
constexpr double kClientHeight = 5785; // the outer 6185 less title bar and menu
constexpr double kLabelWidth = 1170;
// The background of a box whose value OK refuses.
const QColor kRefusedColour(255, 200, 200);

// Positions and sizes are in twips. Plain text format keeps Qt from reading a caption or a later
// value as markup, and a missing tip becomes an empty one.
QLabel* label(QWidget* c, const char* name, const char* caption, double left, double top, double width,
              double height = 255, const char* tip = nullptr) {
    QLabel* l = namedLabel(c, name, QString::fromLatin1(caption), tip ? QString::fromLatin1(tip) : QString());
    l->setTextFormat(Qt::PlainText);
    placeTwips(l, left, top, width, height);
    return l;
}

void line(QWidget* c, const char* name, double top) {
    auto* f = new QFrame(c);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::HLine);
    placeTwips(f, 0, top, kClientWidth, 30);
}

} // namespace

// The caller's QPointer decides between the two paths: it is null before the first opening and
// again after a close, because WA_DeleteOnClose destroys the window. An open window keeps the
// parent and the slot table it was built with; only its hooks and contents are renewed, the hooks
// first so that the reload already runs with them.
FrmEdit* FrmEdit::open(QPointer<FrmEdit>& window, Session& session, FragSlots& fragslots,
                       CompoundEditor::Hooks hooks, QWidget* parent) {
    if (!window) {
        window = new FrmEdit(session, fragslots, std::move(hooks), parent);
    } else {
        // Shown for a compound while open: filled again from that compound.
        window->editor().sethooks(std::move(hooks));
        window->editor().loadedit();
        window->refresh();
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// The slot table is held by reference and handed on to the group-code editor, so it must outlive
// this window.
FrmEdit::FrmEdit(Session& session, FragSlots& fragslots, CompoundEditor::Hooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window), editor_(session, std::move(hooks)), fragslots_(fragslots) {
    setObjectName(QStringLiteral("frmEdit"));
    setWindowTitle(QStringLiteral("Compound Properties Editing Form"));
    setAttribute(Qt::WA_DeleteOnClose);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(7.5);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(p);
    setAutoFillBackground(true);
    build();
    editor_.load();
    refresh();
}

// Makes box n and files it under that number, which serves boxes_, the editor's text and the saved
// tooltip alike. Each change is passed on at once and followed by a full refresh, because one
// value can alter other labels or the verdict on a box. The refreshing_ test ends the circle: a
// setText made by refresh raises textChanged too, and would otherwise be stored as an edit and
// start another refresh.
QLineEdit* FrmEdit::box(QWidget* c, int n, double left, double top, double width) {
    auto* e = new QLineEdit(c);
    e->setObjectName(QStringLiteral("Text%1").arg(n));
    placeTwips(e, left, top, width, 285);
    boxes_[n] = e;
    connect(e, &QLineEdit::textChanged, this, [this, n](const QString& t) {
        if (refreshing_) return;
        editor_.settext(n, fromQString(t));
        refresh();
    });
    return e;
}

// Makes all controls and connections once. The order matters near the end: the help and pop-up
// tables refer to controls made above them, and the tooltips are saved last.
void FrmEdit::build() {
    QWidget* c = helpMenuAndClient(this, QStringLiteral("Search for help..."), twipsToPixels(kClientWidth),
                                   twipsToPixels(kClientHeight), [this] { helpat(edithelp::search); });
    if (auto* menu = findChild<QMenu*>(QStringLiteral("cmdhelp"))) menu->setTitle(QStringLiteral("Help"));

    label19_ = label(c, "Label19", "", 120, 120, 1080, 375);
    QFont big = font();
    big.setPointSizeF(12);
    big.setBold(true);
    label19_->setFont(big);
    box(c, 1, 1320, 0, 4695);

    box(c, 2, 1320, 600)->setToolTip(QStringLiteral("You can estimate this value automatically from the UNIFAC code."));
    label(c, "Label1", "Mol. Weight", 120, 630, kLabelWidth);
    box(c, 3, 4680, 600);
    label(c, "Label2", "Density", 3600, 630, 1020);
    box(c, 4, 1320, 960);
    label(c, "Label3", "Vp,mmHg 25C", 120, 990, kLabelWidth);
    box(c, 10, 4680, 960);
    label(c, "Label12", "Boiling Pt. C", 3600, 990, 1020);

    label(c, "Label11", "Antoine's Coefficients:", 120, 1200, 1740, 510, "log vp")->setWordWrap(true);
    label(c, "Label8", "a", 1920, 1200, 1095);
    label(c, "Label9", "b", 3240, 1200, 1095);
    label(c, "Label10", "c", 4560, 1200, 1095);
    box(c, 5, 1920, 1440);
    box(c, 6, 3240, 1440);
    box(c, 7, 4560, 1440);
    line(c, "Line1", 1800);

    QLabel* label26 = label(c, "Label26", "Henry's law constants in water", 120, 2040, 2700);
    combo1_ = new QComboBox(c);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    // It ends before the buttons right of it; its list opens as wide as its
    // longest entry.
    placeTwips(combo1_, 2880, 2040, 3180, 315);
    combo1_->view()->setTextElideMode(Qt::ElideNone);
    // Qt sends activated only when the user picks an entry, so the setCurrentIndex in refresh does
    // not come back here as a choice.
    connect(combo1_, &QComboBox::activated, this, [this](int i) {
        if (refreshing_) return;
        editor_.choosereference(i);
    });
    QLineEdit* text8 = box(c, 8, 1320, 2520);
    label(c, "Label4", "K, (y/x) 25C", 120, 2550, kLabelWidth);
    label6_ = label(c, "Label6", "", 2880, 2550, 2460);
    label7_ = label(c, "Label7", "", 5400, 2550, 1920);
    box(c, 9, 1320, 2880);
    label(c, "Label5", "K, (y/x) 100C", 120, 2910, kLabelWidth, 255,
          "This is used for estimating steam stripping effectiveness.");
    line(c, "Line2", 3240);

    box(c, 11, 1320, 3360);
    label(c, "Label13", "Dl (cm2/s)", 120, 3390, kLabelWidth, 255, "Diffusion coefficient in water.");
    box(c, 13, 5880, 3360);
    label(c, "Label15", "log10 oct-water", 4440, 3390, 1380);
    box(c, 12, 1320, 3720);
    label(c, "Label14", "Dv (cm2/s)", 120, 3750, kLabelWidth, 255, "Diffusion coefficient in air.");
    box(c, 14, 5880, 3720);
    label(c, "Label16", "Kmax (mg/g-hr)", 4440, 3750, 1380);
    box(c, 16, 1320, 4080);
    // The longest caption of the column starts as far left as its text needs
    // to end before the box.
    QLabel* label18 = label(c, "Label18", "Aq. Solub. ppmw", 30, 4110, 1280);
    // The caption grows to the left, keeping its right edge two pixels before the box. With the
    // box at pixel 88 and a caption 80 wide it starts at 6; one 90 wide would start at -4 and is
    // held at 0.
    const int solubility = std::max(label18->width(), label18->sizeHint().width());
    label18->setGeometry(std::max(0, twipsToPixels(1320) - 2 - solubility), label18->y(), solubility, label18->height());
    box(c, 15, 5880, 4080);
    label(c, "Label17", "K1   (l /g-hr)", 4440, 4110, 1380);

    QLineEdit* text26 = box(c, 26, 1320, 4440, 1455);
    label33_ = label(c, "Label33", "", 120, 4410, kLabelWidth, 375,
                     "for ionization, Ka=1E-14/Kb, Ka=10^(-pKa), you must identify as acid or base in this program.");
    label33_->setWordWrap(true);
    command15_ = namedButton(c, "Command15", QString(),
                             QStringLiteral("Toggle to change the type of property stored in this location (choose one "
                                            "only.)"));
    placeTwips(command15_, 2880, 4440, 555, 315);
    command16_ = namedButton(c, "Command16", QStringLiteral("view"));
    placeTwips(command16_, 3480, 4440, 615, 315);
    box(c, 35, 5880, 4440)->setToolTip(QStringLiteral("factor, default 1.046 as in   1.046 ^ (T - 25), range .99 to 1.1"));
    label(c, "Label22", "Temp. factor", 4440, 4470, 1380);
    box(c, 20, 5760, 4800, 615)->setToolTip(QStringLiteral("H=hydrocarbon,C=Chlorinated,etc."));
    label(c, "Label24", "type:", 5160, 4830, 540);

    box(c, 19, 1320, 5160, 1455);
    label(c, "Label23", "CAS number", 120, 5190, kLabelWidth);
    command6_ = namedButton(c, "Command6", QString(),
                            QStringLiteral("Click this button to edit the UNIFAC fragment structure."));
    placeTwips(command6_, 2880, 5160, 2055, 315);
    QLineEdit* text23 = box(c, 23, 5640, 5400, 675);
    // refresh passes over box 23, so this starting temperature stands until the user types
    // another.
    text23->setText(QStringLiteral("25"));
    label(c, "Label28", "Print property temp C", 3960, 5430, 1620);
    QPushButton* command9 = namedButton(c, "Command9", QStringLiteral("view auto"));
    placeTwips(command9, 6360, 5400, 975, 315);

    QPushButton* command1 = namedButton(c, "Command1", QStringLiteral("&OK"), QStringLiteral("You will save your changes."));
    placeTwips(command1, 6120, 0, 1200, 375);
    QPushButton* command5 = namedButton(c, "Command5", QStringLiteral("PRINT"));
    placeTwips(command5, 6120, 1080, 1200, 315);
    QPushButton* command8 = namedButton(c, "Command8", QStringLiteral("MASTER?"));
    placeTwips(command8, 6120, 1440, 1200, 315);
    QPushButton* command2 =
        namedButton(c, "Command2", QStringLiteral("&Cancel"), QStringLiteral("Closes this form without saving changes."));
    placeTwips(command2, 6120, 450, 1200, 375); // under OK, clear of the Henry's law source box
    QPushButton* command11 =
        namedButton(c, "Command11", QStringLiteral("put"), QStringLiteral("Replace compound properties with clipboard values."));
    placeTwips(command11, 6120, 1920, 1200, 375);

    // The window closes only when ok reports success; otherwise it stays open with the entries in
    // place.
    connect(command1, &QPushButton::clicked, this, [this] {
        if (editor_.ok()) close();
    });
    connect(command2, &QPushButton::clicked, this, [this] { close(); });
    connect(command5, &QPushButton::clicked, this, [this] {
        editor_.print();
        refresh();
    });
    // Like OK, this closes the window only when the editor returns true.
    connect(command8, &QPushButton::clicked, this, [this] {
        if (editor_.master()) close();
    });
    connect(command11, &QPushButton::clicked, this, [this] {
        editor_.put();
        refresh();
    });
    connect(command15_, &QPushButton::clicked, this, [this] {
        editor_.toggle();
        refresh();
    });
    // A false answer from codebutton opens nothing. Otherwise the edited record, including changes
    // not yet saved by OK, is put into the session's current compound before the group-code window
    // opens, and this window passes itself along as the receiver of the results.
    connect(command6_, &QPushButton::clicked, this, [this] {
        if (!editor_.codebutton()) return;
        Session& s = editor_.session();
        // The group-code editor works on the compound this window edits.
        s.calc.curcompound = editor_.record();
        FrmEditUnifac::open(unifac_, s, fragslots_, *this, editor_.text(1), editor_.text(19), this);
    });

    // Right-click help: eventFilter looks the control up in helpcontexts_ and opens help at the
    // context stored here. Some controls are entered again among the pop-ups below; Qt keeps a
    // filter installed twice on one object as a single one, so their events are not handled twice.
    for (auto [w, context] : {std::pair<QObject*, std::int32_t>{label26, edithelp::henry}, {text8, edithelp::henry},
                              {text26, edithelp::kind}, {command15_, edithelp::kind}, {command6_, edithelp::code},
                              {command11, edithelp::put}, {command16_, edithelp::kind}, {command9, edithelp::autoview}}) {
        helpcontexts_[w] = context;
        w->installEventFilter(this);
    }

    // The estimates beside the boxes: "view", "view auto" and the pop-ups.
    QLabel* label35 = label(c, "Label35", "KOC (cm3/g)", 2640, 3390, 1500);
    label20_ = label(c, "Label20", "", 2640, 3750, 1500);
    label20_->hide();
    connect(command16_, &QPushButton::clicked, this, [this] { phview(editor_); });
    connect(command9, &QPushButton::clicked, this, [this] { autoview(editor_); });
    // The pop-up numbers are turned into controls by object name, so renaming a control also means
    // changing popupcontrol. A number whose control is not in this window is skipped.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 31}) {
        QObject* w = findChild<QObject*>(QString::fromLatin1(popupcontrol(n)));
        if (!w) continue;
        popups_[w] = n;
        w->installEventFilter(this);
    }
    // These entries come after the loop and replace any number it gave the same control. The
    // negative numbers are marks for popup alone, which answers them with the Kmax and temperature
    // texts and does not pass them to mousetag.
    for (auto [w, n] : {std::pair<QObject*, int>{boxes_.at(7), 10}, {label35, 13}, {boxes_.at(14), -1},
                        {boxes_.at(23), -2}}) {
        popups_[w] = n;
        w->installEventFilter(this);
    }
    // The saved tips are what refresh puts back when a refused box is accepted again, so a fixed
    // tooltip has to be set above this line.
    for (auto& [n, e] : boxes_) tips_[n] = e->toolTip();
}

// Sets the control's tooltip from the editor's present values. The number filed for the control
// chooses the source; when mousetag has no text for it, the old tooltip stays.
bool FrmEdit::popup(QObject* control) {
    const auto it = popups_.find(control);
    if (it == popups_.end()) return false;
    const int n = it->second;
    auto* w = static_cast<QWidget*>(control);
    if (n == -1) {
        // A refused Kmax keeps its reason above the estimate.
        const std::string why = editor_.boxproblem(14);
        // A refused value gives two parts, the reason and then the estimate on a new line; an
        // accepted one gives the estimate alone, with no blank line before it.
        w->setToolTip(toQString((why.empty() ? why : why + "\n") + kmaxpopup(editor_)));
    } else if (n == -2) {
        w->setToolTip(toQString(temperaturepopup(editor_)));
    } else if (const auto text = mousetag(editor_, n)) {
        const QString t = toQString(*text);
        w->setToolTip(t);
        // The Antoine pop-up stands on all three of its boxes.
        if (n == 10)
            for (int b : {5, 6, 7}) boxes_.at(b)->setToolTip(t);
    }
    label20_->hide();
    return false; // the tooltip event goes on to show the text
}

// The context is also left in the session, so the rest of the program sees which topic was asked
// for last.
void FrmEdit::helpat(std::int32_t context) {
    Session& s = editor_.session();
    s.helpcontext = context;
    showhelp(s.platform.help, s.databases.datafolder, context);
}

bool FrmEdit::eventFilter(QObject* watched, QEvent* event) {
    // A pop-up is built when its tooltip is about to show, not at every move.
    if (event->type() == QEvent::ToolTip) popup(watched);
    // A right press on a control with a help context is used up here: returning true keeps it from
    // reaching the control. Other presses, and right presses elsewhere, go on as usual.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        const auto it = helpcontexts_.find(watched);
        if (it != helpcontexts_.end()) {
            helpat(it->second);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmEdit::changeEvent(QEvent* event) {
    // On activation the reference list takes the system's window colour.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && combo1_)
        combo1_->setPalette(QPalette());
    QWidget::changeEvent(event);
}

// Writes the editor's state into the controls and can be called at any time, since it changes
// nothing in the editor. The flag must cover the whole body, because each setText on a box may
// raise textChanged.
void FrmEdit::refresh() {
    refreshing_ = true;
    for (auto& [n, e] : boxes_) {
        if (n == 23) continue; // the report temperature is the window's own
        const QString t = toQString(editor_.text(n));
        // Equal texts are left alone because setText moves the cursor to the end; without the
        // test, typing in the middle of a box would throw the cursor out of place at each key.
        if (e->text() != t) e->setText(t);
    }
    // The list is refilled only when its length differs from the editor's. Clearing it loses the
    // selected entry, so the index is set after this step on every refresh.
    if (combo1_->count() != static_cast<int>(editor_.references().size())) {
        combo1_->clear();
        for (const std::string& r : editor_.references()) combo1_->addItem(toQString(r));
        combo1_->view()->setMinimumWidth(combo1_->view()->sizeHintForColumn(0) + 24);
    }
    combo1_->setCurrentIndex(editor_.referenceselected());
    label6_->setText(toQString(editor_.label6()));
    label7_->setText(toQString(editor_.label7()));
    label19_->setText(toQString(editor_.label19()));
    label33_->setText(toQString(editor_.label33()));
    command15_->setText(toQString(editor_.command15caption()));
    command16_->setVisible(editor_.viewshown());
    command6_->setText(toQString(editor_.command6caption()));
    // The tip of box 26 changes with the kind of property it holds, so it is fetched anew each
    // time. It has to be set before the loop below, where the reason for a refusal may replace it.
    boxes_.at(26)->setToolTip(toQString(editor_.text26tip()));
    // A number box that OK would refuse shows so: on a refused colour, with
    // the reason as its tooltip (a box loaded with a value no compound can
    // have as well as one typed).
    for (auto& [n, e] : boxes_) {
        // Boxes that are not number boxes keep their colour and tooltip untouched.
        if (!CompoundEditor::numberbox(n)) continue;
        const std::string why = editor_.boxproblem(n);
        QPalette pal = e->palette();
        // The normal colour is read from the window's own palette, not from the box, whose palette
        // may still carry the refused colour of an earlier refresh.
        pal.setColor(QPalette::Base, why.empty() ? palette().color(QPalette::Active, QPalette::Base) : kRefusedColour);
        e->setPalette(pal);
        e->setProperty("refused", !why.empty());
        if (!why.empty()) e->setToolTip(toQString(why));
        else if (n != 26) e->setToolTip(tips_[n]);
    }
    refreshing_ = false;
}

// The text goes in through the box, so textChanged carries it to the editor exactly as if it had
// been typed. A text equal to the one shown raises no signal and changes nothing.
void FrmEdit::setText1(const std::string& text) { boxes_.at(1)->setText(toQString(text)); }
void FrmEdit::setText2(const std::string& text) { boxes_.at(2)->setText(toQString(text)); }

// The caption is not set on the button directly: the editor takes over the code and the caption
// text, and refresh then shows what the editor holds. A caption written only to the button would
// be lost at the next refresh.
void FrmEdit::setCommand6Caption(const std::string& text) {
    // The group-code editor stored the new code in the current compound.
    editor_.takecode(editor_.session().calc.curcompound, text);
    refresh();
}

} // namespace tarven::compoundtools::ui
