/*
 * Lays out the condenser's controls and passes what is typed to a CondenserForm, whose state it
 * shows. An edit of a numbered box from 2 up goes through settext and is followed by refresh,
 * which copies the form's captions, texts and results back. Exit stores through the form and
 * closes the window only when the form accepts.
 */
#include "unitinput/ui/frmcondenser.h"

#include "platform/qt/qtplatform.h"
#include "unitinput/ui/unitwindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarven::unitinput::ui {

using platform::fromQString;
using platform::toQString;

namespace {

const char* kYellow = "background-color: #ffff80;";

} // namespace

FrmCondenser* FrmCondenser::open(QPointer<FrmCondenser>& window, const Context& context, int unit, QWidget* parent) {
    return openunitwindow(window, context, unit, parent);
}

FrmCondenser::FrmCondenser(const Context& context, int unit, QWidget* parent)
    : QWidget(parent, Qt::Tool), form_(context.session, unit, context.procedures), session_(context.session),
      printer_(context.printer) {
    setObjectName(QStringLiteral("frmcondenser"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* grid = new QGridLayout;
    text1_[1] = new QLineEdit(this);
    text1_[1]->setObjectName(QStringLiteral("Text1"));
    text1_[1]->setProperty("index", 1);
    text1_[1]->setMaxLength(18);
    grid->addWidget(namedLabel(this, "Label3", QStringLiteral("name")), 0, 0);
    grid->addWidget(text1_[1], 0, 1);
    // Every index gets a box, since refresh uses text1_[i] without a null test. Box i sits in row
    // i - 1: box 2 in row 1, right under the name in row 0.
    for (int i = 2; i < CondenserForm::boxes; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text1"));
        box->setProperty("index", i);
        // Yellow ties these boxes to the note in Label5, so this list has to agree with what the
        // form leaves unsaved.
        if (i == 4 || i == 5 || i == 9 || i == 10 || i == 11) box->setStyleSheet(QString::fromLatin1(kYellow));
        if (i == 13) box->setToolTip(QStringLiteral("pressure in the compressor/condenser in psig"));
        text1_[static_cast<std::size_t>(i)] = box;
        label1_[static_cast<std::size_t>(i)] = namedLabel(this, "Label1", QString(), i);
        grid->addWidget(label1_[static_cast<std::size_t>(i)], i - 1, 0);
        grid->addWidget(box, i - 1, 1);
        // Hidden rather than left out, because refresh still writes its text and caption.
        if (i == CondenserForm::hiddenBox) {
            box->hide();
            label1_[static_cast<std::size_t>(i)]->hide();
        }
        // Only typing raises textEdited, so the setText calls in refresh do not come back here.
        connect(box, &QLineEdit::textEdited, this, [this, i](const QString& t) {
            form_.settext(i, fromQString(t));
            refresh();
        });
    }
    // The name goes straight into the form's text, with no settext and no redraw; the next refresh
    // finds box and form equal.
    connect(text1_[1], &QLineEdit::textEdited, this, [this](const QString& t) { form_.text1[1] = fromQString(t); });

    auto* results = new QGridLayout;
    results->addWidget(namedLabel(this, "Label26", QStringLiteral("Vent exit")), 0, 0);
    label2_[0] = namedLabel(this, "Label2", QStringLiteral("humidity (g/m3)"), 0);
    results->addWidget(label2_[0], 1, 0);
    results->addWidget(namedLabel(this, "Label8", QStringLiteral("Condensate")), 0, 1);
    label2_[1] = namedLabel(this, "Label2", QStringLiteral("Fraction removed"), 1);
    results->addWidget(label2_[1], 1, 1);
    for (QLabel* l : label2_) l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label4_ = namedLabel(this, "Label4", QStringLiteral("gas L/s"));
    label14_ = namedLabel(this, "Label14", QString());
    auto* label5 = namedLabel(this, "Label5", QStringLiteral("changes to text in yellow will not be saved"));

    // Kept as members because printform passes both to the shared print routine.
    command1_ = platform::namedButton(this, "Command1", QStringLiteral("&Exit"));
    command2_ = platform::namedButton(this, "Command2", QStringLiteral("Print form"));
    auto* command3 = platform::namedButton(this, "Command3", QStringLiteral("Estimate oil"));
    connect(command1_, &QPushButton::clicked, this, &FrmCondenser::exit);
    connect(command2_, &QPushButton::clicked, this, &FrmCondenser::printform);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(command1_);
    buttons->addWidget(command2_);
    buttons->addWidget(command3);

    calculated_ = calculatedLabel(this);
    refused_ = refusedLabel(this);
    auto* column = new QVBoxLayout(this);
    column->addWidget(label14_);
    column->addWidget(calculated_);
    column->addLayout(grid);
    column->addWidget(label4_);
    column->addWidget(label5);
    column->addLayout(results);
    column->addWidget(refused_);
    column->addLayout(buttons);
}

void FrmCondenser::refresh() {
    setWindowTitle(toQString(form_.caption));
    for (int i = 1; i < CondenserForm::boxes; ++i) {
        const QString t = toQString(form_.text1[static_cast<std::size_t>(i)]);
        // Rewriting an equal text would throw the cursor to the end while the user types in the
        // middle.
        if (text1_[static_cast<std::size_t>(i)]->text() != t) text1_[static_cast<std::size_t>(i)]->setText(t);
        // Box 1 has no entry here, its caption being Label3.
        if (label1_[static_cast<std::size_t>(i)]) label1_[static_cast<std::size_t>(i)]->setText(toQString(form_.label1[static_cast<std::size_t>(i)]));
    }
    label2_[0]->setText(toQString(form_.label2gas));
    label2_[1]->setText(toQString(form_.label2condensate));
    label4_->setText(toQString(form_.label4));
    label14_->setText(toQString(form_.label14));
    showcalculated(calculated_, form_.calculated());
    showrefused(refused_, form_.refusal());
}

void FrmCondenser::exit() {
    // refusal() is read again for the message; on this path the window stays open, so the entries
    // can be corrected.
    if (!form_.exit()) return refuseexit(session_.platform.messages, form_.caption, form_.refusal(), !form_.gone().empty());
    close();
}

// The ui:: is needed: inside the class the plain name finds this member, which hides the free
// function. A null printer_ is passed on as it is.
void FrmCondenser::printform() { ui::printform(this, {command1_, command2_}, printer_, session_.platform.messages); }

} // namespace tarven::unitinput::ui
