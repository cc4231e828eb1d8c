/*
 * Builds the controls around an AirStripForm and keeps them in step with it. Typing, focus and
 * button clicks go to the form; its texts then come back through refresh, which rewrites the
 * window from the form's state. The form holds the values and results and the widgets are only a
 * copy, so a change in the form does not show until refresh runs.
 */
#include "unitinput/ui/frmairstrip.h"

#include "platform/qt/qtplatform.h"
#include "unitinput/ui/unitwindow.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarven::unitinput::ui {

using platform::fromQString;
using platform::toQString;

namespace {

const char* kYellow = "background-color: #ffff80;";
const char* kOrange = "background-color: #ffc080;";

} // namespace

FrmAirStrip* FrmAirStrip::open(QPointer<FrmAirStrip>& window, const Context& context, int unit, QWidget* parent) {
    return openunitwindow(window, context, unit, parent);
}

FrmAirStrip::FrmAirStrip(const Context& context, int unit, QWidget* parent)
    : QWidget(parent, Qt::Tool), form_(context.session, unit, context.procedures),
      messages_(context.session.platform.messages) {
    setObjectName(QStringLiteral("frmAirStrip"));
    // Closing destroys the window and the form inside it, and a QPointer to the window then turns
    // null.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* grid = new QGridLayout;
    int row = 0;
    text1_[1] = namedBox(this, "Text1", 1);
    grid->addWidget(namedLabel(this, "Label3", QStringLiteral("name")), row, 0);
    grid->addWidget(text1_[1], row++, 1);
    for (int i = 2; i < AirStripForm::boxes; ++i) {
        // A skipped index keeps null pointers in text1_ and label1_, which refresh has to test
        // for.
        if (!AirStripForm::hasbox(i)) continue;
        QLineEdit* box = namedBox(this, "Text1", i);
        if (i == 8) box->setStyleSheet(QString::fromLatin1(kYellow));
        if (i == 9) {
            box->setStyleSheet(QString::fromLatin1(kOrange));
            box->setToolTip(QStringLiteral("specify zero for automatic estimation."));
        }
        text1_[static_cast<std::size_t>(i)] = box;
        label1_[static_cast<std::size_t>(i)] = namedLabel(this, "Label1", QString(), i);
        // QLabel has no click signal and QLineEdit none for gaining focus, so both are watched
        // through eventFilter.
        label1_[static_cast<std::size_t>(i)]->installEventFilter(this);
        box->installEventFilter(this);
        grid->addWidget(label1_[static_cast<std::size_t>(i)], row, 0);
        grid->addWidget(box, row++, 1);
        // textEdited fires for typing but not for setText, so refresh can rewrite the boxes
        // without running this handler again.
        connect(box, &QLineEdit::textEdited, this, [this, i](const QString& t) {
            form_.settext(i, fromQString(t));
            refresh();
        });
    }
    // Adds one yellow inlet row and stores its box in the member passed by reference. The inner
    // handler copies the setter pointer, because it runs long after this lambda and its arguments
    // are gone.
    auto inlet = [&](QLineEdit*& box, const char* name, const char* caption, void (AirStripForm::*set)(std::string)) {
        box = namedBox(this, name);
        box->setStyleSheet(QString::fromLatin1(kYellow));
        grid->addWidget(namedLabel(this, "Label", QString::fromLatin1(caption)), row, 0);
        grid->addWidget(box, row++, 1);
        connect(box, &QLineEdit::textEdited, this, [this, set](const QString& t) {
            (form_.*set)(fromQString(t));
            refresh();
        });
    };
    inlet(text4_, "Text4", AirStripForm::waterCaption, &AirStripForm::settext4);
    inlet(text2_, "Text2", AirStripForm::concCaption, &AirStripForm::settext2);
    inlet(text3_, "Text3", AirStripForm::gasCaption, &AirStripForm::settext3);

    auto* results = new QGridLayout;
    label4_ = namedLabel(this, "Label4", QString());
    label13_ = namedLabel(this, "Label13", QString());
    label6_ = namedLabel(this, "Label6", QString());
    label10_ = namedLabel(this, "Label10", QString());
    // Room for a result from the start: the window may open without one.
    for (QLabel* l : {label4_, label13_, label6_, label10_})
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("9.9999 E+00 ppmv ")));
    results->addWidget(namedLabel(this, "Label5", QStringLiteral("exit water ppmw")), 0, 0);
    results->addWidget(label4_, 0, 1);
    results->addWidget(namedLabel(this, "Label12", QStringLiteral("Fraction bioremoved")), 1, 0);
    results->addWidget(label13_, 1, 1);
    results->addWidget(namedLabel(this, "Label7", QStringLiteral("vent exit")), 2, 0);
    results->addWidget(label6_, 2, 1);
    results->addWidget(namedLabel(this, "Label11", QStringLiteral("Exit T (C)")), 3, 0);
    results->addWidget(label10_, 3, 1);
    // Room from the start for the lines each label may come to hold (the
    // vent exit's two, the calculation label's three, the help line's five
    // with the gas flow's note, or a wrapped message), so that the window keeps its size and its buttons
    // their places as results and " update" fill them.
    const int line = label6_->fontMetrics().lineSpacing();
    label6_->setMinimumHeight(line * 2);
    label15_ = namedLabel(this, "Label15", QString());
    label15_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label15_->setMinimumHeight(line * 3);
    label9_ = namedLabel(this, "Label9", QString());
    label9_->setWordWrap(true);
    label9_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label9_->setMinimumHeight(line * 5);

    auto* command1 = platform::namedButton(this, "Command1", QStringLiteral("Save and &Exit"));
    auto* command2 = platform::namedButton(this, "Command2", QStringLiteral(" update"));
    connect(command1, &QPushButton::clicked, this, [this] {
        // A refused exit passes on the reason and leaves the window open; the last argument tells
        // whether the unit itself is gone, as opposed to a box being refused.
        if (!form_.exit()) return refuseexit(messages_, form_.caption, form_.refusal(), !form_.gone().empty());
        // With WA_DeleteOnClose the deletion is deferred to the event loop, so this handler still
        // ends on a live window.
        close();
    });
    connect(command2, &QPushButton::clicked, this, [this] {
        form_.update();
        refresh();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(command2);
    buttons->addWidget(command1);

    calculated_ = calculatedLabel(this);
    refused_ = refusedLabel(this);
    // Made with the window as parent, this becomes its layout; grid, results and buttons get their
    // owner when they are added to it.
    auto* column = new QVBoxLayout(this);
    column->addWidget(calculated_);
    column->addLayout(grid);
    column->addLayout(results);
    column->addWidget(label15_);
    QLabel* trial = namedLabel(this, "Label14", QString::fromLatin1(AirStripForm::trialNote));
    trial->setWordWrap(true);
    column->addWidget(trial);
    column->addWidget(refused_);
    column->addLayout(buttons);
    column->addWidget(label9_);
}

// Handles focus on the number boxes and presses on their labels, the objects the constructor
// installs it on; the index property tells which one. The event is then passed on, so a box still
// takes focus as usual.
bool FrmAirStrip::eventFilter(QObject* watched, QEvent* event) {
    const int i = watched->property("index").toInt();
    if (event->type() == QEvent::FocusIn && watched->objectName() == QStringLiteral("Text1")) {
        form_.gotfocus(i);
        refresh();
    } else if (event->type() == QEvent::MouseButtonPress && watched->objectName() == QStringLiteral("Label1")) {
        form_.labelclick(i);
    }
    return QWidget::eventFilter(watched, event);
}

void FrmAirStrip::refresh() {
    setWindowTitle(toQString(form_.caption));
    // setText moves the cursor to the end, so an equal text is left alone. With 5 typed between
    // the digits of 12, a form that keeps 152 as typed leaves the box untouched and the cursor
    // after the 5.
    auto show = [](QLineEdit* box, const std::string& text) {
        const QString t = toQString(text);
        if (box->text() != t) box->setText(t);
    };
    for (int i = 1; i < AirStripForm::boxes; ++i) {
        if (!text1_[static_cast<std::size_t>(i)]) continue;
        show(text1_[static_cast<std::size_t>(i)], form_.text1[static_cast<std::size_t>(i)]);
        // Null for box 1, whose caption is the fixed Label3.
        if (label1_[static_cast<std::size_t>(i)]) label1_[static_cast<std::size_t>(i)]->setText(toQString(form_.label1[static_cast<std::size_t>(i)]));
    }
    show(text2_, form_.text2);
    show(text3_, form_.text3);
    show(text4_, form_.text4);
    label4_->setText(toQString(form_.label4));
    label6_->setText(toQString(form_.label6));
    label10_->setText(toQString(form_.label10));
    label13_->setText(toQString(form_.label13));
    label15_->setText(toQString(form_.label15));
    label9_->setText(toQString(form_.label9));
    showcalculated(calculated_, form_.calculated());
    // Asked for again at every refresh, since the last edit may have caused or cured a refusal.
    showrefused(refused_, form_.refusal());
}

} // namespace tarven::unitinput::ui
