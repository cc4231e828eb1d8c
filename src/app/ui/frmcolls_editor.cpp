// The main window's side of the mouse editing: the canvas's events turned
// into twips for the editor, the unit pop-up over the canvas, the unit-type
// list, and what the editor shows (pointer, readout label, prompts).
#include "app/ui/frmcolls.h"

#include "platform/qt/qtplatform.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

namespace tarven::app {

namespace {

sheet::MouseButton mousebutton(Qt::MouseButton b) {
    if (b == Qt::RightButton) return sheet::MouseButton::Right;
    if (b == Qt::LeftButton) return sheet::MouseButton::Left;
    return sheet::MouseButton::Middle;
}

// Calls `pressed` for every press on a widget.
class PressWatcher : public QObject {
public:
    PressWatcher(QObject* parent, std::function<void(Qt::MouseButton)> pressed)
        : QObject(parent), pressed_(std::move(pressed)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) pressed_(static_cast<QMouseEvent*>(event)->button());
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(Qt::MouseButton)> pressed_;
};

} // namespace

void frmcolls::buildEditor() {
    editor_ = std::make_unique<sheet::Editor>(session_, *sheet_, *drawing_, static_cast<sheet::SheetWindow&>(*this),
                                              static_cast<sheet::EditorWindow&>(*this));
    // Over the canvas, as the other frames are; it is placed in canvas twips.
    frame1_ = new sheet::UnitPopup(session_, scale_, centralWidget());
    frame1_->areaPressed = [this](sheet::MouseButton b) { editor_->popuppress(b); };

    auto twips = [this](QPointF at) {
        return std::pair{static_cast<float>(scale_.twips(at.x())), static_cast<float>(scale_.twips(at.y()))};
    };
    picture1_->pointerMoved = [this, twips](QPointF at) {
        const auto [x, y] = twips(at);
        editor_->move(x, y);
    };
    picture1_->pointerPressed = [this, twips](QPointF at, Qt::MouseButton b) {
        const auto [x, y] = twips(at);
        editor_->press(mousebutton(b), x, y);
    };
    picture1_->pointerReleased = [this, twips](QPointF at) {
        const auto [x, y] = twips(at);
        editor_->release(x, y);
    };

    // The unit-type list: a click chooses, a right press asks for help.
    connect(list1_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { editor_->listclick(list1_->row(item) + 1); });
    list1_->viewport()->installEventFilter(
        new PressWatcher(list1_, [this](Qt::MouseButton b) { editor_->listpress(mousebutton(b)); }));
    connect(command1_, &QPushButton::clicked, this, [this] {
        // "Unit type": the list for a new unit's type.
        session_.window.drawnunit = 0;
        session_.helpcontext = 511;
        list1_->show();
        list1_->raise();
    });
}

void frmcolls::LOOKMOUSE(float& x, float& y, std::optional<int>& status) { editor_->lookmouse(x, y, status); }

bool frmcolls::startScreenShown() const { return picture1_->pictureShown(); }

void frmcolls::setPointer(const sheet::PointerState& p) {
    using sheet::PointerShape;
    canvaspicture_ = p.picture;
    // Over the canvas a shape of the window's own stands before the
    // canvas's custom picture.
    const PointerShape over = p.window != PointerShape::Default && p.window != PointerShape::Custom ? p.window : p.canvas;
    setCursor(cursorFor(p.window));
    picture1_->setCursor(cursorFor(over));
}

void frmcolls::showReadout(const sheet::ReadoutLabel& r) {
    // Sizes 8 and 12 stand for the window's own face and one half larger:
    // the label's width is measured in the window's font.
    QFont f = font();
    f.setPointSizeF(font().pointSizeF() * r.fontsize / 8);
    label1_->setFont(f);
    label1_->setWordWrap(r.wordwrap);
    label1_->setText(platform::toQString(r.caption));
    const QPoint origin = picture1_->pos();
    label1_->setGeometry(origin.x() + scale_.px(r.left), origin.y() + scale_.px(r.top), scale_.px(r.width),
                         scale_.px(r.height));
    label1_->setVisible(r.visible);
    if (r.visible) {
        // Over the drawing, under the unit pop-up.
        label1_->raise();
        if (frame1_->isVisible()) frame1_->raise();
    }
}

bool frmcolls::popupVisible() const { return frame1_ && frame1_->isVisible(); }

void frmcolls::showPopup(const sheet::PopupFrame& frame) {
    frame1_->open(frame);
    frame1_->move(picture1_->pos() + frame1_->pos());
}

void frmcolls::setDivertButton(int index, const std::string& caption) {
    if (index != 0 && index != 1) return;
    QPushButton* b = command8_[static_cast<std::size_t>(index)];
    b->setText(platform::toQString(caption));
    b->show();
}

void frmcolls::showDiversionLookup(const std::string& command9caption) {
    QPushButton* c12 = frame1_->diversionButton();
    c12->setText(QStringLiteral("edit flow diversion"));
    c12->show();
    command9_->setText(platform::toQString(command9caption));
    command9_->show();
    hscroll1_->show();
}

void frmcolls::setLatLong(const std::string& text, bool shown) {
    if (shown) {
        label23_->setText(platform::toQString(text));
        label23_->raise();
    }
    label23_->setVisible(shown);
}

void frmcolls::hideActiveTypeBox() {
    for (QWidget* c : {static_cast<QWidget*>(shape1_), static_cast<QWidget*>(label8_), static_cast<QWidget*>(label10_)})
        c->hide();
}

} // namespace tarven::app
