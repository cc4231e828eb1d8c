/*
 * Lets the user pick compounds from the database list, search it in several modes, and look up
 * structures in the SMILES data set. Three helpers hold the state: model_ the records, selection
 * and search, panel_ the SMILES side, and scan_ the position in the project's list. Handlers call
 * a helper and then copy its texts into the labels through showState() or showPanel(). Rows in
 * list1_ count from 0 and records in model_ from 1, so the two must be filled and cleared
 * together. syncing_ is set while code changes the selection, to keep that change from being
 * written back into the model.
 */
#include "compoundtools/ui/frmtagform.h"
#include "compoundtools/transfers.h"
#include "session/compoundcommands.h"
#include "compoundtools/ui/windowparts.h"

#include "core/textutil.h"
#include "platform/qt/qtplatform.h"
#include "platform/qt/twips.h"
#include "session/session.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarven::compoundtools::ui {

using platform::fromQString;
using platform::namedButton;
using platform::placeTwips;
using platform::toQString;
using platform::twipsToPixels;

namespace {

// The client area in twips: the window's width, and the height down to the
// foot of the data set's path (the menu bar lies above it).
constexpr double kWindowWidth = 12015;
// The lowest label ends at 7200 + 255 = 7455. The coloured band of the SMILES panel runs on to
// 7575, so it fills the area down to the edge.
constexpr double kClientHeight = 7500;

// Help contexts of the right-button presses.
constexpr int kTransferHelp = 308;
constexpr int kSearchHelp = 307;
constexpr int kSmilesHelp = 306;
constexpr int kReviewHelp = 305;
// Besides the right click on the list, event() makes this the session's context whenever the
// window is activated.
constexpr int kListHelp = 544;
// Belongs to the entry in the help menu and is not tied to a control.
constexpr int kMenuHelp = 427;

// A label paints no background by default; without the auto fill the white set in the palette
// would not show.
QLabel* whiteLabel(QWidget* parent, const char* name, const QString& caption = {}) {
    QLabel* l = namedLabel(parent, name, caption);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    l->setPalette(p);
    return l;
}

QLineEdit* namedBox(QWidget* parent, const char* name, const QString& text, const QString& tip = {}) {
    auto* t = new QLineEdit(text, parent);
    t->setObjectName(QString::fromLatin1(name));
    if (!tip.isEmpty()) t->setToolTip(tip);
    return t;
}

// The dividing line between the search area and the project scan row.
class DividingLine : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The line runs at half the widget's height, so the 60 twips given in build() are room around
    // it and not its thickness.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawLine(0, height() / 2, width(), height() / 2);
    }
};

} // namespace

// Serves both the first opening and a later one: the list is refilled from the session's names
// each time, which also drops the earlier selection. An empty caption in the names leaves the
// label as it was.
FrmTagForm* FrmTagForm::open(QPointer<FrmTagForm>& window, Session& session, QWidget* parent) {
    if (!window) window = new FrmTagForm(session, parent);
    const HeadlessCompoundList& names = session.databases.databaselist;
    // Clearing must come first, because append() numbers records by position: a name added after
    // old rows would stand for the wrong record.
    window->clear();
    for (const std::string& n : names.entries) window->append(n);
    if (!names.caption.empty()) window->setCaption(names.caption);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// Builds the controls before connectTransfers(), which finds its buttons by object name. The
// layout is activated before the size is frozen, so that sizeHint() is up to date.
FrmTagForm::FrmTagForm(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), model_(session.databases, session.calc.curcompound),
      panel_(session.databases, session.calc.curcompound, session.clipcompound, session.smilescode,
             session.platform.messages) {
    setObjectName(QStringLiteral("frmtagform"));
    setWindowTitle(QStringLiteral("Multiple Compound Selection Form"));
    setFont(windowFont());
    build();
    connectTransfers();
    layout()->activate();
    setFixedSize(sizeHint());
    // Calls the model directly and not restart(), which would put "0" into label3_; the window
    // starts with that label blank. The mode agrees with the initial caption "by text".
    model_.restart(SearchMode::text);
    label3_->setText(QStringLiteral(" "));
    label4_->setText(QString());
}

// Places the controls at fixed twip positions and connects the search side. The buttons that
// change the selection, the project or a compound are found again by name in connectTransfers(),
// so their object names must not change.
void FrmTagForm::build() {
    QWidget* c = helpMenuAndClient(this, QStringLiteral("help for compound selection"), twipsToPixels(kWindowWidth),
                                   twipsToPixels(kClientHeight), [this] { help(kMenuHelp); });

    label2_ = namedLabel(c, "Label2", QStringLiteral("Extended Data Base List"));
    // As wide as the room above the list and the buttons beside it: the
    // caption names the database's path.
    placeTwips(label2_, 120, 0, 6120, 375);
    list1_ = new QListWidget(c);
    list1_->setObjectName(QStringLiteral("List1"));
    list1_->setToolTip(QStringLiteral("Mouse click on compound names to select compounds."));
    // In this mode a plain click toggles one row and leaves the others selected, which suits
    // picking a set.
    list1_->setSelectionMode(QAbstractItemView::MultiSelection);
    // Spares Qt from measuring each row, which counts in a list as long as a database.
    list1_->setUniformItemSizes(true);
    placeTwips(list1_, 0, 360, 4695, 3540);
    // The selection model reports the rows that changed, so a click costs the same however long
    // the list is. Row 0 is record 1, hence the + 1. The short list and labels are refreshed once,
    // after both loops.
    connect(list1_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& on, const QItemSelection& off) {
                if (syncing_) return;
                for (const QModelIndex& i : off.indexes()) model_.setselected(i.row() + 1, false);
                for (const QModelIndex& i : on.indexes()) model_.setselected(i.row() + 1, true);
                listSelectionChanged();
            });

    QLabel* label1 = namedLabel(c, "Label1", QStringLiteral("Short List for Calculations"));
    placeTwips(label1, 6360, 120, 2295, 255);
    // Widens the label if its font needs more than the 2295 twips given; a label that is wide
    // enough keeps its width.
    label1->resize(std::max(label1->width(), label1->sizeHint().width()), label1->height()); // the caption whole
    list2_ = new QListWidget(c);
    list2_->setObjectName(QStringLiteral("List2"));
    placeTwips(list2_, 6000, 360, 3855, 3540);
    // Sends the position in the short list, counted from 1, so the first row gives 1. The model
    // finds the record behind it, and showState() then shows that one.
    connect(list2_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        model_.shortlistclick(list2_->row(item) + 1);
        showState();
    });

    // The transfer buttons; what they do comes with the transfers.
    placeTwips(namedButton(c, "cmdClear", QStringLiteral("C&lear"), QStringLiteral("Remove all selected compounds.")),
               4800, 960, 1095, 495);
    placeTwips(namedButton(c, "Command6", QStringLiteral("REPLACE"),
                           QStringLiteral("Clears existing compound selection on main form.  Replaces existing "
                                          "compound properties in your project with data base values.")),
               4800, 1440, 1095, 495);
    QPushButton* cmdClose = namedButton(
        c, "cmdClose", QStringLiteral("&Transfer\nand Close"), // the caption on two lines, as the button's height allows
        QStringLiteral("Cllick on this button to transfer the compound set that you have selected on the right to "
                       "your active compound list. (Will not change existing compound properties)"));
    placeTwips(cmdClose, 4800, 1920, 1095, 615);
    rightClickHelp(cmdClose, kTransferHelp);
    QPushButton* command10 = namedButton(c, "Command10", QStringLiteral("help"));
    placeTwips(command10, 4800, 2640, 1095, 255);
    connect(command10, &QPushButton::clicked, this, [this] {
        if (!session_.mainview().shownote("tagg"))
            session_.platform.messages.inform("The help notes are not available yet.");
    });
    placeTwips(namedButton(c, "Command12", QStringLiteral("Load set"),
                           QStringLiteral("Will tag compounds in left list with project compounds.")),
               4800, 2880, 1095, 375);

    text1_ = namedBox(c, "Text1", QStringLiteral("search text"), QStringLiteral("Text to search for in name."));
    placeTwips(text1_, 120, 3960, 1935, 285);
    QPushButton* command1 = namedButton(c, "Command1", QStringLiteral("next"),
                                        QStringLiteral("next compound in the data base that matches the search text."));
    placeTwips(command1, 2040, 3960, 735, 255);
    QPushButton* command2 = namedButton(c, "Command2", QStringLiteral("back"),
                                        QStringLiteral("reverses search direction that matches the search text."));
    placeTwips(command2, 2760, 3960, 615, 255);
    QPushButton* command3 =
        namedButton(c, "Command3", QStringLiteral("tag"),
                    QStringLiteral("select the compound that is found in the search for the short list."));
    placeTwips(command3, 3360, 3960, 735, 255);
    // Holds the number of the record shown, with its name in label4_ beside it. restart() sets it
    // to "0" until a search or a click shows a record.
    label3_ = whiteLabel(c, "Label3", QStringLiteral(" "));
    placeTwips(label3_, 4200, 3960, 615, 255);
    label4_ = namedLabel(c, "Label4", {});
    label4_->setFrameShape(QFrame::Box);
    placeTwips(label4_, 4920, 3960, 4935, 255);

    text2_ = namedBox(c, "Text2", QStringLiteral("molec. weight"), QStringLiteral("Search data base by molecular weight"));
    // The row stands a little further right than the rows around it, so that
    // the box shows its initial text whole and the label the weight found.
    placeTwips(text2_, 120, 4320, 1455, 285);
    placeTwips(namedLabel(c, "Label5", QStringLiteral("+/-")), 1620, 4320, 375, 255);
    // No signal of this box is connected: a new tolerance does not restart the search but is read
    // by inputs() at the next step.
    text3_ = namedBox(c, "Text3", QStringLiteral("3"),
                      QStringLiteral("Amount of difference in the molecular weight acceptable in the search."));
    text3_->setAlignment(Qt::AlignRight);
    placeTwips(text3_, 1980, 4320, 375, 285);
    label7_ = namedLabel(c, "Label7", QStringLiteral("by text"), QStringLiteral("Indicated the mode of searching."));
    placeTwips(label7_, 2460, 4320, 1335, 255);
    label6_ = namedLabel(c, "Label6", {});
    placeTwips(label6_, 3840, 4320, 1140, 255);
    QPushButton* command4 =
        namedButton(c, "Command4", QStringLiteral("review properties"),
                    QStringLiteral("Edit the compound properties of compound shown above the button."));
    placeTwips(command4, 5040, 4320, 1815, 255);
    placeTwips(namedButton(c, "Command5", QStringLiteral("new compound"),
                           QStringLiteral("Click here to add blank compound form for new compound added at end of list.")),
               6960, 4320, 2895, 255);

    text4_ = namedBox(c, "Text4", QStringLiteral("CAS number"),
                      QStringLiteral("Enter the entire number or a part.  Click to start search."));
    placeTwips(text4_, 120, 4680, 2055, 285);
    QPushButton* command11 = namedButton(c, "Command11", QStringLiteral("by K100"),
                                         QStringLiteral("Locates compounds with specified values of K100"));
    placeTwips(command11, 2280, 4680, 1575, 255);
    label8_ = namedLabel(c, "Label8", {});
    // A QLabel has no clicked signal, so the mouse events are caught in eventFilter().
    label8_->installEventFilter(this);
    placeTwips(label8_, 4080, 4680, 2775, 255);
    label13_ = namedLabel(c, "Label13", {});
    placeTwips(label13_, 6960, 4680, 2895, 255);

    text5_ = namedBox(c, "Text5", QStringLiteral("numb."), QStringLiteral("number of fragments in the molecule."));
    placeTwips(text5_, 120, 5040, 735, 285);
    text6_ = namedBox(c, "Text6", QStringLiteral("frag."), QStringLiteral("Type of fragment for searching."));
    placeTwips(text6_, 960, 5040, 735, 285);
    label10_ = namedLabel(c, "Label10", {});
    placeTwips(label10_, 1800, 5040, 2055, 255);
    label9_ = namedLabel(c, "Label9", {});
    placeTwips(label9_, 4080, 5040, 2775, 255);
    label16_ = namedLabel(c, "Label16", {});
    placeTwips(label16_, 6960, 5040, 2895, 255);

    auto* line1 = new DividingLine(c);
    line1->setObjectName(QStringLiteral("Line1"));
    placeTwips(line1, 120, 5370, 9720, 60);

    QPushButton* command7 =
        namedButton(c, "Command7", QStringLiteral("next"),
                    QStringLiteral("Load compounds from main form.  Scan your active list of selected compounds."));
    placeTwips(command7, 120, 5520, 735, 255);
    QPushButton* command8 =
        namedButton(c, "Command8", QStringLiteral("back"), QStringLiteral("Scan your active list of selected compounds."));
    placeTwips(command8, 840, 5520, 735, 255);
    label12_ = namedLabel(c, "Label12", QStringLiteral("0"));
    placeTwips(label12_, 1680, 5520, 375, 255);
    placeTwips(namedButton(c, "Command9", QStringLiteral("update compound"),
                           QStringLiteral("Updates this compound with the compound properties of the compound listed "
                                          "over [review properties]")),
               2040, 5520, 1815, 255);
    label11_ = namedLabel(c, "Label11", {});
    placeTwips(label11_, 3960, 5520, 4695, 255);

    label23_ = whiteLabel(c, "Label23");
    label23_->setWordWrap(true);
    placeTwips(label23_, 9960, 360, 1935, 495);
    label14_ = whiteLabel(c, "Label14");
    placeTwips(label14_, 9960, 960, 975, 255);
    label15_ = whiteLabel(c, "Label15");
    placeTwips(label15_, 9960, 1320, 1095, 255);
    label22_ = namedLabel(c, "Label22", QStringLiteral("pKa"));
    placeTwips(label22_, 9960, 1680, 1935, 255);
    // Two sources write here: showState() the text of the record shown, and showPanel(true) the
    // groups just worked out. The later one stays.
    label20_ = namedLabel(c, "Label20", {});
    label20_->setWordWrap(true);
    label20_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont terminal(QStringLiteral("DejaVu Sans Mono"));
    terminal.setStyleHint(QFont::TypeWriter);
    terminal.setPointSizeF(9);
    label20_->setFont(terminal);
    placeTwips(label20_, 9960, 2640, 1935, 3135);

    // Has to run before the help contexts are set below, since those look up the panel's buttons
    // by name and use label17_.
    buildSmilesPanel(c);

    // A change of a search input restarts the search in its mode.
    connect(text1_, &QLineEdit::textChanged, this, [this] { restart(SearchMode::text); });
    // These connections are made after the boxes got their initial texts, so words such as "molec.
    // weight" do not start a mode by themselves.
    connect(text2_, &QLineEdit::textChanged, this, [this] { restart(SearchMode::mwt); });
    connect(text4_, &QLineEdit::textChanged, this, [this] { restart(SearchMode::cas); });
    // Both boxes together describe one fragment search, so a change in either one rebuilds the
    // label from both and restarts the search.
    auto fragmentChanged = [this] {
        label10_->setText(toQString(fragmentlabel(session_.databases, fromQString(text5_->text()),
                                                  fromQString(text6_->text()))));
        restart(SearchMode::fragment);
    };
    connect(text5_, &QLineEdit::textChanged, this, fragmentChanged);
    connect(text6_, &QLineEdit::textChanged, this, fragmentChanged);
    // Sets the mode and does not search yet; the next and back buttons then step through the
    // matches.
    connect(command11, &QPushButton::clicked, this, [this] { restart(SearchMode::k100); });
    connect(text1_, &QLineEdit::returnPressed, this, [this] { searchStep(1); });
    connect(text4_, &QLineEdit::returnPressed, this, [this] { searchStep(1); });
    connect(command1, &QPushButton::clicked, this, [this] { searchStep(1); });
    connect(command2, &QPushButton::clicked, this, [this] { searchStep(-1); });
    // shown() counts from 1 and is 0 while no record is shown. Record 12 becomes row 11, and
    // select() then takes the same path as a click on that row.
    connect(command3, &QPushButton::clicked, this, [this] {
        if (model_.shown() > 0) select(static_cast<int>(model_.shown() - 1));
    });
    connect(command7, &QPushButton::clicked, this, [this] { scan(true); });
    connect(command8, &QPushButton::clicked, this, [this] { scan(false); });

    // The list's element type is written out because buttons and line edits are mixed, and no
    // common type could be deduced from them.
    for (QWidget* w : std::initializer_list<QWidget*>{command1, command2, command11, text1_, text2_, text3_, text4_,
                                                       text5_, text6_})
        rightClickHelp(w, kSearchHelp);
    // The pointers found are used without a check, so each name here must match a button made in
    // buildSmilesPanel().
    for (const char* name : {"Command15", "Command16", "Command17", "Command18", "Command19", "Command21", "Command23"})
        rightClickHelp(c->findChild<QPushButton*>(QString::fromLatin1(name)), kSmilesHelp);
    rightClickHelp(label17_, kSmilesHelp);
    rightClickHelp(label20_, kSmilesHelp);
    rightClickHelp(command4, kReviewHelp);
    rightClickHelp(label4_, kReviewHelp);
    rightClickHelp(list1_, kListHelp);
}

// Builds the lower part of the window. Most handlers follow one pattern: read a box, let panel_ do
// the work, apply the box edits it returns, if any, and call showPanel() to display the result.
void FrmTagForm::buildSmilesPanel(QWidget* c) {
    // The light orange band behind the panel.
    const QColor orange(0xFF, 0xE0, 0xC0);
    auto* band = new QWidget(c);
    band->setObjectName(QStringLiteral("Shape1"));
    band->setAutoFillBackground(true);
    QPalette bandPalette = band->palette();
    bandPalette.setColor(QPalette::Window, orange);
    band->setPalette(bandPalette);
    placeTwips(band, 0, 5880, kWindowWidth, 1695);
    // Puts the band beneath its siblings, so it colours the background without covering them or
    // taking their clicks.
    band->lower();

    auto bordered = [c](const char* name, const QString& caption, const QString& tip) {
        QLabel* l = namedLabel(c, name, caption, tip);
        l->setFrameShape(QFrame::Box);
        l->setAutoFillBackground(true);
        return l;
    };
    auto tinted = [](QPushButton* b, const QColor& colour) {
        QPalette p = b->palette();
        p.setColor(QPalette::Button, colour);
        b->setPalette(p);
        b->setAutoFillBackground(true);
    };

    label17_ = bordered("Label17",
                        QStringLiteral(" These set of buttons will allow you to look up compounds in the SMILES data set"),
                        QStringLiteral("the SMILES compound string is shown here."));
    // The label takes a left click as a command, which eventFilter() handles. Its caption stays
    // until showPanel() has a text to show.
    label17_->installEventFilter(this);
    placeTwips(label17_, 120, 6000, kWindowWidth - 240, 255);

    QPushButton* command15 =
        namedButton(c, "Command15", QStringLiteral("CAS look up SMILES"),
                    QStringLiteral("Finds first occurance of CAS number shown above  in SMILES data base"));
    tinted(command15, orange);
    placeTwips(command15, 120, 6240, 2295, 255);
    label18_ = bordered("Label18", {}, QStringLiteral("The compound name is shown here."));
    placeTwips(label18_, 2400, 6240, kWindowWidth - 2520, 255);

    QPushButton* command16 = namedButton(c, "Command16", QStringLiteral("Name look up SMILES >"),
                                         QStringLiteral("search text to find next name match in SMILES data"));
    placeTwips(command16, 120, 6480, 2295, 255);
    QPushButton* command17 =
        namedButton(c, "Command17", QStringLiteral("back <"), QStringLiteral("Last name that matches criteria"));
    placeTwips(command17, 2400, 6480, 855, 255);

    // Data1: the data set's own first, previous, next and last buttons around its caption.
    auto* data1 = new QFrame(c);
    data1->setObjectName(QStringLiteral("Data1"));
    data1->setFrameShape(QFrame::Panel);
    data1->setFrameShadow(QFrame::Sunken);
    data1->setAutoFillBackground(true);
    placeTwips(data1, 3240, 6480, 3015, 270);
    auto* row = new QHBoxLayout(data1);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    // Makes one step button and adds it to the row, so the order of the calls below is the order
    // on screen. The step is captured by value, as the handler runs long after this call.
    auto navButton = [this, data1, row](const char* name, const QString& caption, SmilesPanel::Step step) {
        auto* b = new QToolButton(data1);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setAutoRaise(false);
        b->setFixedWidth(twipsToPixels(300));
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        connect(b, &QToolButton::clicked, this, [this, step] {
            panel_.navigate(step);
            showPanel();
        });
        row->addWidget(b);
    };
    navButton("Data1First", QStringLiteral("|<"), SmilesPanel::Step::first);
    navButton("Data1Previous", QStringLiteral("<"), SmilesPanel::Step::previous);
    auto* caption = new QLabel(QStringLiteral("SMILES data set"), data1);
    caption->setObjectName(QStringLiteral("Data1Caption"));
    caption->setAlignment(Qt::AlignCenter);
    // The stretch of 1 gives the caption the width that the four fixed buttons leave, with two of
    // them on either side.
    row->addWidget(caption, 1);
    navButton("Data1Next", QStringLiteral(">"), SmilesPanel::Step::next);
    navButton("Data1Last", QStringLiteral(">|"), SmilesPanel::Step::last);

    label19_ = bordered("Label19", {},
                        QStringLiteral("DoubleClick on this box to enter CAS number in TARVEN search engine above"));
    label19_->setAlignment(Qt::AlignCenter);
    label19_->installEventFilter(this);
    placeTwips(label19_, 6240, 6480, 1575, 255);

    QPushButton* command18 =
        namedButton(c, "Command18", QStringLiteral("Calculate UNIFAC, put"),
                    QStringLiteral("rip UNIFAC fragments from showing SMILES string above, saves data in memory."));
    placeTwips(command18, 7800, 6480, 2175, 255);
    QPushButton* command21 = namedButton(
        c, "Command21", QStringLiteral("auto frag Extended"),
        QStringLiteral("1. select compound from top left list. 2. press this button. 3. Press drop button above"));
    placeTwips(command21, 9960, 6480, 1935, 255);

    QPushButton* command19 = namedButton(
        c, "Command19", QStringLiteral("Structure look up"),
        QStringLiteral("Finds exact match of string on right in data base.  Click on SMILES label for automatic entry."));
    placeTwips(command19, 120, 6840, 2295, 255);
    // The number in brackets is the direction that the connection below passes to partial(): 0 for
    // this button, 1 for the backward one.
    QPushButton* forward =
        namedButton(c, "Command20(0)", QStringLiteral(">"), QStringLiteral("Use this button for look up of partial structures"));
    placeTwips(forward, 2400, 6840, 375, 255);
    QPushButton* backward = namedButton(c, "Command20(1)", QStringLiteral("<"),
                                        QStringLiteral("Use this button for last match in  look up of partial structures"));
    placeTwips(backward, 2760, 6840, 375, 255);
    text7_ = namedBox(c, "Text7", {});
    placeTwips(text7_, 3120, 6840, 7095, 285);
    QPushButton* command22 =
        namedButton(c, "Command22", QStringLiteral("<<^^"), QStringLiteral("Fragment the SMILES string entered in the left box."));
    placeTwips(command22, 10200, 6840, 735, 255);

    // The path is read once, when the window is built; no other line here sets this label.
    label21_ = namedLabel(c, "Label21", toQString(session_.databases.smilespath));
    label21_->setAutoFillBackground(true);
    QPalette labelPalette = label21_->palette();
    labelPalette.setColor(QPalette::Window, orange);
    label21_->setPalette(labelPalette);
    placeTwips(label21_, 120, 7200, 7335, 255);

    QPushButton* command23 = namedButton(c, "Command23", QStringLiteral("Drop in selected"),
                                         QStringLiteral("Add fragment data to selected compound from list on left."));
    tinted(command23, QColor(0xFF, 0xFF, 0xC0));
    // Stands in the right-hand column above the fragment text and not in the band: it ends at 2040
    // + 495 = 2535, and label20_ starts at 2640.
    placeTwips(command23, 9960, 2040, 1935, 495);

    connect(command15, &QPushButton::clicked, this, [this] {
        session_.platform.events.giveTurn();
        // The box is read after giveTurn(), so the look up uses the text as it stands at that
        // moment.
        panel_.caslookup(fromQString(text4_->text()));
        showPanel();
    });
    connect(command16, &QPushButton::clicked, this, [this] {
        // Override cursors are stacked, so this one needs exactly one restore; it comes before
        // showPanel(), as soon as the search is over.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        panel_.namenext(fromQString(text1_->text()));
        QApplication::restoreOverrideCursor();
        showPanel();
    });
    connect(command17, &QPushButton::clicked, this, [this] {
        panel_.nameback(fromQString(text1_->text()));
        showPanel();
    });
    connect(command19, &QPushButton::clicked, this, [this] {
        panel_.structurelookup(fromQString(text7_->text()));
        showPanel();
    });
    // One loop connects both buttons. i is captured by value, so each handler keeps its own
    // direction.
    for (int i : {0, 1})
        connect(i == 0 ? forward : backward, &QPushButton::clicked, this, [this, i] {
            panel_.partial(i, fromQString(text7_->text()));
            showPanel();
        });
    connect(command18, &QPushButton::clicked, this, [this] {
        // The edits are applied first. A new CAS text restarts the search and resets label3_ and
        // label4_, and the panel's own labels are written after that.
        applyEdits(panel_.calculate());
        showPanel(true);
    });
    connect(command22, &QPushButton::clicked, this, [this] {
        applyEdits(panel_.fragmenttyped(fromQString(text7_->text()), fromQString(text4_->text())));
        showPanel(true);
    });
    connect(command21, &QPushButton::clicked, this, [this] {
        // Takes the text of label8_ as it is shown, so it works on the record last displayed and
        // not on what is typed in the CAS box.
        applyEdits(panel_.autofrag(fromQString(label8_->text())));
        showPanel(true);
    });
    // The record number is asked for at the click, so the data goes to the record shown at that
    // time. It is counted from 1, as elsewhere in the model.
    connect(command23, &QPushButton::clicked, this, [this] { panel_.drop(model_.shown()); });
    // Called without groups, so the fragment text is left alone while the window is being built.
    showPanel();
}

// Copies the panel's texts into its labels. With groups set it also replaces the fragment text,
// which otherwise belongs to the record shown; stepping through the data set must not wipe it.
void FrmTagForm::showPanel(bool groups) {
    // With no data set open and no status to report, label17_ keeps its introductory caption
    // instead of being overwritten.
    const bool unbound = !session_.databases.smiles.isOpen() && !panel_.statusShown();
    if (!unbound) label17_->setText(toQString(panel_.label17()));
    label18_->setText(toQString(panel_.label18()));
    label19_->setText(toQString(panel_.label19()));
    if (groups) {
        QString lines = toQString(panel_.label20());
        // The text separates its lines by carriage returns, while a QLabel breaks at line feeds:
        // "a\rb" has to become "a\nb" to show on two lines.
        lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        label20_->setText(lines);
    }
}

// An absent value leaves its box untouched, which differs from an empty one, which clears it. A
// changed text4_ restarts the search by CAS number through its textChanged signal; text7_ has no
// such connection.
void FrmTagForm::applyEdits(const BoxEdits& e) {
    if (e.text4 && fromQString(text4_->text()) != *e.text4) text4_->setText(toQString(*e.text4));
    if (e.text7) text7_->setText(toQString(*e.text7));
}

// The custom policy replaces the widget's own context menu, so a line edit treated this way shows
// help in place of the cut and paste menu.
void FrmTagForm::rightClickHelp(QWidget* w, int context) {
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w, &QWidget::customContextMenuRequested, this, [this, context] { help(context); });
}

// The context is stored in the session before help is shown, and it stays there until another
// press or an activation of the window sets a new one.
void FrmTagForm::help(int context) {
    session_.helpcontext = context;
    showhelp(session_.platform.help, session_.databases.datafolder, session_.helpcontext);
}

// Returning to the window resets the help context to that of the list. The event is then passed on
// to QWidget, which still needs it.
bool FrmTagForm::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        session_.helpcontext = kListHelp;
        // A report may have moved the SMILES data set meanwhile.
        panel_.sync();
        showPanel();
    }
    return QWidget::event(e);
}

// Gives three labels the clicks that QLabel lacks. Returning true ends the handling of the event;
// the rest goes on to the base class.
bool FrmTagForm::eventFilter(QObject* watched, QEvent* e) {
    if (watched == label8_ && e->type() == QEvent::MouseButtonRelease) {
        const QString t = label8_->text();
        // Skips the first five characters of the label: of twelve characters the last seven
        // remain, and five or fewer leave the box empty. Setting the box restarts the search by
        // CAS number.
        text4_->setText(t.mid(5));
        return true;
    }
    // Limited to the left button, because a right click on this label asks for help.
    if (watched == label17_ && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        applyEdits(panel_.label17click());
        return true;
    }
    if (watched == label19_ && e->type() == QEvent::MouseButtonDblClick) {
        applyEdits(panel_.label19dblclick());
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

// Emptying the list also clears its selection, which would send deselections to the model row by
// row. The flag holds them back, and the model is then cleared in one go.
void FrmTagForm::clear() {
    syncing_ = true;
    list1_->clear();
    syncing_ = false;
    model_.clear();
    refreshShortList();
}

// Adds one row and one model entry together, which keeps row + 1 equal to the record number. A
// blank name is therefore hidden and not skipped.
void FrmTagForm::append(const std::string& name) {
    list1_->addItem(toQString(name));
    // A record without a name (a free one, or the read past the last) keeps
    // its row, whose number is the record's, out of sight.
    list1_->setRowHidden(list1_->count() - 1, trimends(name).empty());
    model_.append(name);
}

// Takes a row counted from 0. item() gives null outside the list, so a wrong index does nothing.
void FrmTagForm::select(int index) {
    if (QListWidgetItem* item = list1_->item(index)) item->setSelected(true);
}

void FrmTagForm::setCaption(const std::string& caption) { showwhole(label2_, toQString(caption)); }

// A text exactly as wide as the label still counts as fitting. In that case the tip is emptied, so
// that no long text from an earlier call stays behind.
void FrmTagForm::showwhole(QLabel* label, const QString& text) {
    // A text longer than its label shows its start and its end (a path its
    // file name) around "...", and whole in the label's tip.
    const QFontMetrics fm(label->font());
    const int room = label->contentsRect().width();
    const bool fits = fm.horizontalAdvance(text) <= room;
    label->setText(fits ? text : fm.elidedText(text, Qt::ElideMiddle, room));
    label->setToolTip(fits ? QString() : text);
}

// The model is cleared by one call instead of through the signal. The labels are not refreshed, so
// the record last shown stays on display.
void FrmTagForm::deselectAll() {
    syncing_ = true;
    list1_->clearSelection();
    syncing_ = false;
    model_.deselectall();
    refreshShortList();
}

// k is the record number, so record 1 is row 0. A record renamed to blanks disappears from view,
// and a hidden one that gets a name comes back; the short list is rebuilt since it shows names
// too.
void FrmTagForm::renameEntry(long k, const std::string& name) {
    model_.rename(k, name);
    if (QListWidgetItem* item = list1_->item(static_cast<int>(k - 1))) {
        item->setText(toQString(name));
        list1_->setRowHidden(static_cast<int>(k - 1), trimends(name).empty());
    }
    refreshShortList();
}

// Used after a transfer has changed the selection in the model. The flag stops the rows from being
// written back while the list is half updated, and the short list and labels are then refreshed
// once at the end.
void FrmTagForm::syncFromModel() {
    syncing_ = true;
    for (int i = 0; i < list1_->count(); ++i) list1_->item(i)->setSelected(model_.selected(i + 1));
    syncing_ = false;
    listSelectionChanged();
}

// Connects the buttons made in build() to the transfer functions. A name that finds no button is
// passed over without a message.
void FrmTagForm::connectTransfers() {
    auto on = [this](const char* name, auto run) {
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(name))) connect(b, &QPushButton::clicked, this, run);
    };
    on("cmdClose", [this] {
        transferandclose(session_, model_);
        syncFromModel();
        close();
    });
    on("cmdClear", [this] {
        clearselection(model_);
        syncFromModel();
    });
    on("Command6", [this] {
        // A false result means nothing more is done: the list stays as it is and the window
        // remains open.
        if (!replacecompounds(session_, model_)) return;
        syncFromModel();
        close();
    });
    on("Command12", [this] {
        loadset(session_, model_);
        syncFromModel();
    });
    on("Command9", [this] {
        // The text goes in as a local string and is written back afterwards, so whatever
        // updatecompound() leaves in it appears in the label.
        std::string label11 = fromQString(label11_->text());
        updatecompound(session_, model_, scan_.position(), label11);
        label11_->setText(toQString(label11));
    });
    on("Command4", [this] {
        // The editor window opens only if the call returns true.
        if (reviewproperties(session_, model_)) openwindow(session_, SubWindow::CompoundEditor);
    });
    on("Command5", [this] {
        newcompound(session_, model_);
        // Adds the row alone and does not use append(), which would enter the name in the model a
        // second time. It relies on newcompound() having put the new entry last in the model.
        list1_->addItem(toQString(model_.entries().back()));
        openwindow(session_, SubWindow::CompoundEditor);
    });
}

void FrmTagForm::showWorkingText(const std::string& text) { text7_->setText(toQString(text)); }

// Copies the boxes as raw text; judging them is left to the model, which gets the same set for the
// refusal check and for the search.
SearchInputs FrmTagForm::inputs() const {
    SearchInputs in;
    in.text1 = fromQString(text1_->text());
    in.text2 = fromQString(text2_->text());
    in.text3 = fromQString(text3_->text());
    in.text4 = fromQString(text4_->text());
    in.text5 = fromQString(text5_->text());
    in.text6 = fromQString(text6_->text());
    return in;
}

// Switches the mode and starts over. The count goes back to "0" and the name is read after the
// model has restarted; the property labels keep the last record until showState() runs again.
void FrmTagForm::restart(SearchMode m) {
    model_.restart(m);
    label7_->setText(toQString(modecaption(m)));
    label3_->setText(QStringLiteral("0"));
    label4_->setText(toQString(model_.shownname()));
}

// d is 1 for the next match and -1 for the one before. A refusal text is shown and ends the step;
// when the search returns false, the display stays on the record it had.
void FrmTagForm::searchStep(int d) {
    if (const std::string why = model_.searchrefusal(inputs()); !why.empty())
        return session_.platform.messages.inform(why);
    if (model_.search(d, inputs())) showState();
}

void FrmTagForm::listSelectionChanged() {
    refreshShortList();
    showState();
}

// Rebuilds the list in the model's order. The click handler of list2_ depends on this, since it
// sends the row's position back to the model.
void FrmTagForm::refreshShortList() {
    list2_->clear();
    for (const std::string& n : model_.shortlistnames()) list2_->addItem(toQString(n));
}

// With no record shown it returns at once, so the labels keep their former texts and are not
// blanked.
void FrmTagForm::showState() {
    if (model_.shown() <= 0) return;
    label3_->setText(QString::number(model_.shown()));
    label4_->setText(toQString(model_.shownname()));
    const ShownTexts& t = model_.texts();
    label6_->setText(toQString(t.label6));
    label8_->setText(toQString(t.label8));
    label9_->setText(toQString(t.label9));
    label14_->setText(toQString(t.label14));
    label15_->setText(toQString(t.label15));
    label13_->setText(toQString(t.label13));
    showwhole(label16_, toQString(t.label16));
    label22_->setText(toQString(t.label22));
    label23_->setText(toQString(t.label23));
    QString lines = toQString(t.label20);
    // As in showPanel(), carriage returns become line feeds for the label. This replaces any
    // groups the panel had put there.
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    label20_->setText(lines);
}

// Steps through the project's compounds on the main view. The names are collected anew at each
// step, so compounds added or removed there in the meantime are taken into account.
void FrmTagForm::scan(bool forward) {
    ListControl& list3 = session_.mainview().list3();
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(list3.count()));
    for (int i = 0; i < list3.count(); ++i) names.push_back(list3.item(i));
    const auto text = forward ? scan_.next(names) : scan_.back(names);
    // No result leaves the position, the name and the search text as they were.
    if (!text) return;
    label12_->setText(toQString(scan_.positiontext()));
    label11_->setText(toQString(scan_.name()));
    // Setting the search box fires textChanged, which restarts the search by text. The next button
    // then looks for this compound in the database.
    text1_->setText(toQString(*text));
}

} // namespace tarven::compoundtools::ui
