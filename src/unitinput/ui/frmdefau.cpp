/*
 * Shows the data set the DefaultDatabaseEditor stands on and edits it through that editor. Each
 * change of a box goes to the editor, and refresh then redraws the controls from the editor's
 * view; the buttons run an editor action by way of press. The refreshing_ flag keeps the two
 * directions apart, as the boxes signal text set by the program just as they signal typing.
 */
#include "unitinput/ui/frmdefau.h"

#include "platform/qt/qtplatform.h"
#include "platform/qt/twips.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarven::unitinput::ui {

using platform::fromQString;
using platform::toQString;
using platform::twipsToPixels;

namespace {

constexpr double kWidth = 6765, kHeight = 3450; // twips
constexpr double kButtonWidth = 975, kButtonHeight = 375;

void place(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

// Plain text keeps Qt from reading markup into a caption, including those refresh sets later from
// the view.
QLabel* label(QWidget* parent, const char* name, const char* caption, double l, double t, double w, double h) {
    auto* c = new QLabel(QString::fromLatin1(caption), parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setTextFormat(Qt::PlainText);
    place(c, l, t, w, h);
    return c;
}

QLineEdit* box(QWidget* parent, const char* name, const char* tip, double l, double t, double w, double h) {
    auto* c = new QLineEdit(parent);
    c->setObjectName(QString::fromLatin1(name));
    if (tip) c->setToolTip(QString::fromLatin1(tip));
    place(c, l, t, w, h);
    return c;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption, const char* tip, double l, double t) {
    auto* c = new QPushButton(QString::fromLatin1(caption), parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setToolTip(QString::fromLatin1(tip));
    place(c, l, t, kButtonWidth, kButtonHeight);
    return c;
}

// Leaves an equal text alone, since setText would move the cursor to the end under the user's
// typing.
void settext(QLineEdit* e, const std::string& text) {
    const QString t = toQString(text);
    if (e->text() != t) e->setText(t);
}

} // namespace

FrmDefau* FrmDefau::open(QPointer<FrmDefau>& window, ParamDatabase& db, platform::MessageBoxes& boxes,
                         QWidget* parent) {
    // The QPointer is null before the first opening and again after the window was deleted. While
    // the window is open, db and boxes are ignored and the same window comes forward.
    if (!window) window = new FrmDefau(db, boxes, parent);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

FrmDefau::FrmDefau(ParamDatabase& db, platform::MessageBoxes& boxes, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      editor_(db), boxes_(boxes) {
    setObjectName(QStringLiteral("frmdefau"));
    setWindowTitle(QStringLiteral("Edit defaullt data base"));
    setAttribute(Qt::WA_DeleteOnClose);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(8.25);
    setFont(f);
    // The controls have fixed positions and no layout, so a resized window would not rearrange
    // them.
    setFixedSize(twipsToPixels(kWidth), twipsToPixels(kHeight));

    // Wider than its 1455 twips, so that the caption shows whole in our font.
    label(this, "Label1", DefaultDatabaseEditor::numberCaption, 0, 0, 1800, 255);
    text1_ = box(this, "Text1", "Enter a number to change the data set without saving the changes.", 120, 240, 855, 375);
    label(this, "Label2", "description", 2520, 0, 1095, 255);
    text2_ = box(this, "Text2", "This is the text that will appear in your program and outputs.", 1200, 240, 4215, 375);
    const char* names[3][2] = {{"Label3", "Text3"}, {"Label4", "Text4"}, {"Label5", "Text5"}};
    for (std::size_t i = 0; i < 3; ++i) {
        // Tops are 840, 1200 and 1560 twips; the last box ends at 1905, just above Text6 at 1920.
        const double top = 840 + 360 * static_cast<double>(i);
        valuelabels_[i] = label(this, names[i][0], "", 120, top + 60, 1200, 255);
        values_[i] = box(this, names[i][1], nullptr, 1320, top, 1335, 345);
    }
    label6_ = label(this, "Label6", "", 2760, 840, 2655, 855);
    label6_->setWordWrap(true);
    label6_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text6_ = box(this, "Text6", nullptr, 120, 1920, 6615, 375);
    label7_ = label(this, "Label7", "", 120, 2400, 6375, 495);
    label7_->setWordWrap(true);
    label7_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text7_ = box(this, "Text7", nullptr, 120, 3000, 6615, 375);
    for (std::size_t i = 0; i < 6; ++i) {
        // These six share the strip at 3000 twips with Text7. A step of 1080 under a width of 1095
        // overlaps neighbours by 15 twips: box 0 ends at 1215, box 1 starts at 1200.
        text8_[i] = box(this, "Text8", nullptr, 120 + 1080 * static_cast<double>(i), 3000, 1095, 285);
        text8_[i]->setProperty("index", static_cast<int>(i));
        text8_[i]->hide();
    }
    auto* next = button(this, "Command1", "Next", "Saves your changes and open the next data set.", 5640, 120);
    auto* last = button(this, "Command2", "Last", "Saves your changes and open the previous data set.", 5640, 600);
    auto* exit = button(this, "Command3", "Exit", "Closes and saves changes in this data line.", 5640, 1080);

    // Connects a box to an editor setter. textChanged also fires for setText, so without the flag
    // test refresh would feed each text it writes back into the editor and start itself again.
    // apply is copied into the handler, which outlives this constructor.
    auto edited = [this](QLineEdit* e, auto apply) {
        connect(e, &QLineEdit::textChanged, this, [this, apply](const QString& t) {
            if (refreshing_) return;
            apply(fromQString(t));
            refresh();
        });
    };
    edited(text1_, [this](const std::string& t) { editor_.settext1(t); });
    edited(text2_, [this](const std::string& t) { editor_.settext2(t); });
    for (int i = 0; i < 3; ++i)
        edited(values_[static_cast<std::size_t>(i)], [this, i](const std::string& t) { editor_.setvalue(i, t); });
    edited(text6_, [this](const std::string& t) { editor_.settext6(t); });
    edited(text7_, [this](const std::string& t) { editor_.settext7(t); });
    for (int i = 0; i < 6; ++i)
        edited(text8_[static_cast<std::size_t>(i)], [this, i](const std::string& t) { editor_.setfield(i, t); });
    connect(next, &QPushButton::clicked, this, [this] { press(&DefaultDatabaseEditor::next, false); });
    connect(last, &QPushButton::clicked, this, [this] { press(&DefaultDatabaseEditor::last, false); });
    connect(exit, &QPushButton::clicked, this, [this] { press(&DefaultDatabaseEditor::exit, true); });
    // Fills the controls for the first time; the handlers are connected by now, but the flag holds
    // them off.
    refresh();
}

// Runs an editor action given as a member pointer. On false it shows the editor's error and
// returns without refresh or close, so the boxes keep what was typed.
void FrmDefau::press(bool (DefaultDatabaseEditor::*action)(), bool closes) {
    if (!(editor_.*action)()) {
        boxes_.show(platform::MessageRequest{editor_.error(), "Edit defaullt data base", platform::Buttons::Ok,
                                             std::nullopt, platform::Icon::Exclamation});
        return;
    }
    refresh();
    if (closes) close();
}

void FrmDefau::refresh() {
    refreshing_ = true;
    // The view is read by reference throughout; with the flag set, no box signal can reach the
    // editor and change it midway.
    const DefaultEditorView& v = editor_.view();
    settext(text1_, v.text1);
    settext(text2_, v.text2);
    for (std::size_t i = 0; i < 3; ++i) {
        settext(values_[i], v.values[i]);
        values_[i]->setToolTip(toQString(v.valuetips[i]));
        valuelabels_[i]->setText(toQString(v.valuelabels[i]));
    }
    settext(text6_, v.text6);
    settext(text7_, v.text7);
    // Text7 and the six fields lie on the same strip, and the view's flags decide what shows
    // there.
    text7_->setVisible(v.text7visible);
    for (std::size_t i = 0; i < 6; ++i) {
        settext(text8_[i], v.text8[i]);
        text8_[i]->setToolTip(toQString(v.fieldtips[i]));
        text8_[i]->setVisible(v.fieldsvisible);
    }
    label6_->setText(toQString(v.label6));
    label7_->setText(toQString(v.label7));
    label6_->setVisible(v.entryviewsvisible);
    label7_->setVisible(v.entryviewsvisible);
    refreshing_ = false;
}

} // namespace tarven::unitinput::ui
