/*
 * Shows the range dialog's state in a frame of Qt controls and passes typing and clicks back to
 * it. RangeDialog holds the values; the frame keeps just pointers to its controls, so the dialog
 * must outlive it. The constructor builds and connects the controls, applyScale() gives them their
 * places, and refresh() copies the state into them without reporting the copied text as typing.
 */
#include "sheet/ui/rangeframe.h"

#include "platform/qt/qtplatform.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace tarven::sheet {

namespace {

// Places in twips within the frame: left, top, width, height.
struct Place {
    double left, top, width, height;
};
// The frame's place is relative to its parent, the others to the frame. Margins are 120 twips: the
// right column ends at 840 + 1455 = 2295 of 2415, the buttons at 2160 + 255 = 2415 of 2535.
constexpr Place frame2{720, 1560, 2415, 2535};
constexpr Place text4{120, 480, 615, 315};
constexpr Place label11{840, 480, 1455, 495};
constexpr Place text5{120, 840, 615, 315};
constexpr Place label12{840, 840, 1455, 255};
constexpr Place text6{120, 1560, 615, 315};
constexpr Place label13{840, 1440, 1455, 735};
constexpr Place command21{120, 2160, 1095, 255};
constexpr Place command22{1320, 2160, 975, 255};

void place(QWidget* w, const Place& p, const platform::TwipScale& k) {
    w->setGeometry(k.px(p.left), k.px(p.top), k.px(p.width), k.px(p.height));
}

} // namespace

// Sets no geometry, so applyScale() has to run before the controls stand in their places. Qt
// deletes the controls with the frame, their parent.
RangeFrame::RangeFrame(RangeDialog& dialog, QWidget* parent) : QGroupBox(parent), dialog_(dialog) {
    setObjectName(QStringLiteral("Frame2"));
    setAutoFillBackground(true);
    // The starting "0" is given before the signal is connected, so the dialog gets no change call
    // for it. onChange is captured by value because the connection outlives this call.
    auto box = [this](const char* name, auto onChange) {
        auto* t = new QLineEdit(QStringLiteral("0"), this);
        t->setObjectName(QString::fromLatin1(name));
        connect(t, &QLineEdit::textChanged, this, [onChange](const QString& s) { onChange(platform::fromQString(s)); });
        return t;
    };
    text4_ = box("Text4", [this](const std::string& s) { dialog_.Text4Change(s); });
    text5_ = box("Text5", [this](const std::string& s) { dialog_.Text5Change(s); });
    text6_ = box("Text6", [this](const std::string& s) { dialog_.Text6Change(s); });
    label11_ = new QLabel(this);
    label11_->setObjectName(QStringLiteral("Label11"));
    label11_->setWordWrap(true);
    label11_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label12_ = new QLabel(this);
    label12_->setObjectName(QStringLiteral("Label12"));
    label12_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label13_ = new QLabel(this);
    label13_->setObjectName(QStringLiteral("Label13"));
    label13_->setWordWrap(true);
    label13_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    command21_ = new QPushButton(this);
    command21_->setObjectName(QStringLiteral("Command21"));
    connect(command21_, &QPushButton::clicked, this, [this] { dialog_.Command21Click(); });
    command22_ = new QPushButton(QStringLiteral("cancel"), this);
    command22_->setObjectName(QStringLiteral("Command22"));
    connect(command22_, &QPushButton::clicked, this, [this] { dialog_.Command22Click(); });
    refresh();
}

void RangeFrame::applyScale(const platform::TwipScale& scale) {
    place(this, frame2, scale);
    place(text4_, text4, scale);
    place(label11_, label11, scale);
    place(text5_, text5, scale);
    place(label12_, label12, scale);
    place(text6_, text6, scale);
    place(label13_, label13, scale);
    place(command21_, command21, scale);
    place(command22_, command22, scale);
}

// To be called after the dialog's state changes: the click and typing handlers here call the
// dialog and do not refresh by themselves.
void RangeFrame::refresh() {
    const RangeDialogState& s = dialog_.state();
    setTitle(platform::toQString(s.caption));
    auto settext = [](QLineEdit* t, const std::string& text) {
        const QString q = platform::toQString(text);
        // Equal text is left alone, since setText would move the cursor to the end while the user
        // types in the middle of a number.
        if (t->text() == q) return;
        // What the logic wrote is no typing.
        const QSignalBlocker quiet(t);
        t->setText(q);
    };
    settext(text4_, s.text4);
    settext(text5_, s.text5);
    settext(text6_, s.text6);
    label11_->setText(platform::toQString(s.label11));
    label12_->setText(platform::toQString(s.label12));
    label13_->setText(platform::toQString(s.label13));
    command21_->setText(platform::toQString(s.command21));
    // A field and its caption show and hide together; the first pair has no flag and stays shown
    // with the frame.
    label12_->setVisible(s.secondshown);
    text5_->setVisible(s.secondshown);
    label13_->setVisible(s.thirdshown);
    text6_->setVisible(s.thirdshown);
    setVisible(s.visible);
    // Brings the frame above sibling widgets that would otherwise cover it.
    if (s.visible) raise();
}

} // namespace tarven::sheet
