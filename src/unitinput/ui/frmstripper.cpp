/*
 * Builds the stripper's window around a SteamStripperForm and keeps the two in step. Edits and
 * option clicks go into form_, and refresh() then copies its texts, options and messages back into
 * the widgets. The name box differs: its edit is stored without a redraw. Result labels are tied
 * to the form's strings by address, so refresh() needs no list of them. The constructor does not
 * fill the widgets; that takes a call of refresh() afterwards.
 */
#include "unitinput/ui/frmstripper.h"

#include "platform/qt/qtplatform.h"
#include "unitinput/ui/unitwindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarven::unitinput::ui {

using platform::fromQString;
using platform::toQString;

namespace {

// `index` serves the window's text1_, the form's texts and boxcaption() alike; a null `tip` means
// no tooltip.
struct BoxSpec {
    int index;
    const char* tip;
};

// The order here is the order on the window. The index is used unchecked and must stay below
// SteamStripperForm::boxes. Numbers left out, such as 2 and 14 to 18, have no box, and their
// entries in text1_ stay null.
constexpr BoxSpec kBoxes[] = {
    {3, "wastewater temperature before entering top of column"},
    {4, nullptr},
    {5, nullptr},
    {6, nullptr},
    {7, nullptr},
    {8, nullptr},
    {9, nullptr},
    {10, "This is gas that is dissolved in the inlet wastewater."},
    {11, nullptr},
    {12, nullptr},
    {13, nullptr},
    {19, "A non-zero pH is used with compounds that ionize to estimate the Henry's law constant."},
};

} // namespace

FrmStripper* FrmStripper::open(QPointer<FrmStripper>& window, const Context& context, int unit, QWidget* parent) {
    return openunitwindow(window, context, unit, parent);
}

// The session is held by reference and the printer by pointer, so both have to outlive the window.
FrmStripper::FrmStripper(const Context& context, int unit, QWidget* parent)
    : QWidget(parent, Qt::Tool), form_(context.session, unit, context.procedures), session_(context.session),
      printer_(context.printer) {
    setObjectName(QStringLiteral("frmStripper"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* grid = new QGridLayout;
    int row = 0;
    text1_[1] = new QLineEdit(this);
    text1_[1]->setObjectName(QStringLiteral("Text1"));
    text1_[1]->setProperty("index", 1);
    // The limit holds for text set by refresh() as well as for typing: QLineEdit cuts what is
    // longer.
    text1_[1]->setMaxLength(18);
    // Written straight into the form's text, where the other boxes go through settext() and redraw
    // the results.
    connect(text1_[1], &QLineEdit::textEdited, this, [this](const QString& t) { form_.text1[1] = fromQString(t); });
    grid->addWidget(namedLabel(this, "Label1", QStringLiteral("name")), row, 0);
    grid->addWidget(text1_[1], row++, 1);
    for (const BoxSpec& b : kBoxes) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text1"));
        box->setProperty("index", b.index);
        if (b.tip) box->setToolTip(QString::fromLatin1(b.tip));
        if (b.index == 12 || b.index == 13) box->setStyleSheet(QStringLiteral("background-color: #ffff80;"));
        text1_[static_cast<std::size_t>(b.index)] = box;
        grid->addWidget(namedLabel(this, "Label", QString::fromLatin1(SteamStripperForm::boxcaption(b.index))), row, 0);
        grid->addWidget(box, row++, 1);
        const int i = b.index;
        // Only the user's edits raise textEdited, so the setText calls in refresh() do not lead
        // back here.
        connect(box, &QLineEdit::textEdited, this, [this, i](const QString& t) {
            form_.settext(i, fromQString(t));
            refresh();
        });
    }
    grid->addWidget(namedLabel(this, "Label30",
                               QStringLiteral("Note: If oil/HAP ratio >0 then condensate is a composite of several HAP liquids.")),
                    row++, 0, 1, 2);

    option1_ = new QRadioButton(QStringLiteral("efficiency"), this);
    option1_->setObjectName(QStringLiteral("Option1"));
    option2_ = new QRadioButton(QStringLiteral("no efficiency"), this);
    option2_->setObjectName(QStringLiteral("Option2"));
    auto* option3 = new QRadioButton(QStringLiteral("Use flash temp for column performance"), this);
    option3->setObjectName(QStringLiteral("Option3"));
    // Radio buttons with the same parent switch each other off by default. Taking this one out
    // lets it be on beside either efficiency choice.
    option3->setAutoExclusive(false);
    // clicked, unlike toggled, is not raised by setChecked, so refresh() can set the buttons
    // without running the form's click rules again.
    connect(option1_, &QRadioButton::clicked, this, [this] {
        form_.option1click();
        refresh();
    });
    connect(option2_, &QRadioButton::clicked, this, [this] {
        form_.option2click();
        refresh();
    });
    auto* options = new QHBoxLayout;
    options->addWidget(option1_);
    options->addWidget(option2_);
    options->addWidget(option3);

    auto* results = new QGridLayout;
    int r = 0;
    // Adds one result line and returns its label, so that a caller can set more on it, as Label6
    // does with its tooltip. `text` must be a member of form_: its address is kept for as long as
    // the window lives.
    auto result = [&](const char* name, std::string& text, const char* caption) {
        QLabel* l = namedLabel(this, name, QString());
        // Room for a result from the start: the window may open without one.
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("theo. trays=9.9999E-05 ")));
        // Keyed by address, so a string registered twice would keep only its last label up to
        // date.
        results_[&text] = l;
        results->addWidget(namedLabel(this, "Label", QString::fromLatin1(caption)), r, 0);
        results->addWidget(l, r++, 1);
        return l;
    };
    result("Label15", form_.label15, "column temperature");
    result("Label21", form_.label21, "trays");
    result("Label20", form_.label20, "tray V/L");
    result("Label22", form_.label22, "");
    result("Label23", form_.label23, "");
    result("Label11", form_.label11, "Condensate ppmw");
    result("Label6", form_.label6, "")
        ->setToolTip(QStringLiteral("The effective steam rate should be positive to avoid the potential for loss of steam in the column."));
    result("Label35", form_.label35, "treated ppmw");
    result("Label13", form_.label13, "Fraction removed");
    result("Label10", form_.label10, "Exit T ");
    result("Label4", form_.label4, "Treated feed ppmv");
    result("Label27", form_.label27, "vent");
    result("Label28", form_.label28, "");
    result("Label32", form_.label32, "");
    result("Label31", form_.label31, "");
    result("Label14", form_.label14, "compound");
    // These labels, with index 0 to 10, belong to no layout; unless hidden, they would appear in
    // the window's corner.
    for (int k = 0; k < 11; ++k) namedLabel(this, "Label16", QString(), k)->hide();

    command1_ = platform::namedButton(this, "Command1", QStringLiteral("&Exit"));
    command2_ = platform::namedButton(this, "Command2", QStringLiteral("Print form"));
    connect(command1_, &QPushButton::clicked, this, [this] {
        // When the form refuses, the user is told why and the window stays open. The last argument
        // is true if gone() has something to report.
        if (!form_.exit()) return refuseexit(session_.platform.messages, form_.caption, form_.refusal(), !form_.gone().empty());
        // Reached only after the form agreed to the exit; closing also deletes the window.
        close();
    });
    connect(command2_, &QPushButton::clicked, this, &FrmStripper::printform);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(command1_);
    buttons->addWidget(command2_);

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addLayout(grid);
    left->addLayout(options);
    left->addStretch();
    columns->addLayout(left);
    columns->addLayout(results);
    // The help line: why no results show, and what the model said.
    helpline_ = namedLabel(this, "helpline", QString());
    helpline_->setWordWrap(true);
    // Three lines are reserved from the start, so that a message of up to that length does not
    // shift the layout.
    helpline_->setMinimumHeight(helpline_->fontMetrics().lineSpacing() * 3);
    helpline_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    calculated_ = calculatedLabel(this);
    refused_ = refusedLabel(this);
    QLabel* trial = namedLabel(this, "trialnote", QString::fromLatin1(SteamStripperForm::trialNote));
    trial->setWordWrap(true);
    // Made with the window as parent, this becomes its layout and takes ownership of the layouts
    // added to it, which were created without one.
    auto* column = new QVBoxLayout(this);
    column->addWidget(calculated_);
    column->addLayout(columns);
    column->addWidget(trial);
    column->addWidget(refused_);
    column->addLayout(buttons);
    column->addWidget(helpline_);
}

// Copies in one direction, from the form to the widgets, and may be called at any time after
// construction.
void FrmStripper::refresh() {
    setWindowTitle(toQString(form_.caption));
    for (int i = 1; i < SteamStripperForm::boxes; ++i) {
        QLineEdit* box = text1_[static_cast<std::size_t>(i)];
        // Indexes that kBoxes leaves out have no widget.
        if (!box) continue;
        const QString t = toQString(form_.text1[static_cast<std::size_t>(i)]);
        // Setting equal text would throw the cursor to the end in the box being typed in.
        if (box->text() != t) box->setText(t);
    }
    option1_->setChecked(form_.option1);
    option2_->setChecked(form_.option2);
    // Reads each string through its stored address, so the labels show what the form holds now.
    for (auto& [text, label] : results_) label->setText(toQString(*text));
    helpline_->setText(toQString(form_.helpline));
    showcalculated(calculated_, form_.calculated());
    showrefused(refused_, form_.refusal());
}

// The ui:: is needed: inside the class, plain printform names this member and hides the function
// of the namespace.
void FrmStripper::printform() { ui::printform(this, {command1_, command2_}, printer_, session_.platform.messages); }

} // namespace tarven::unitinput::ui
