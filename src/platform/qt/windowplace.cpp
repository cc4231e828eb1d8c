/*
 * Works out where a window goes over its owner and moves it there at its first showing. The event
 * filter picks parented, non-dialog windows out of the Show events and hands them to placeOver,
 * whose move() sets Qt's moved mark, so a later showing leaves them alone.
 */
#include "platform/qt/windowplace.h"

#include <QDialog>
#include <QEvent>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace tarven::platform {

void placeOver(QWidget* window, const QWidget* owner) {
    if (!window || !owner) return;
    owner = owner->window();
    const QRect o = owner->frameGeometry();
    int top = o.top();
    if (const auto* main = qobject_cast<const QMainWindow*>(owner); main && main->menuWidget()) {
        const QWidget* bar = main->menuWidget();
        top = bar->mapToGlobal(QPoint(0, bar->height())).y();
    }
    const QSize size = window->frameGeometry().size();
    int x = o.center().x() - size.width() / 2;
    int y = std::max(top, o.center().y() - size.height() / 2);
    if (const QScreen* sc = owner->screen()) {
        const QRect a = sc->availableGeometry();
        // QRect::right() is left + width - 1, hence the + 1: on a screen spanning 0 to 1919 an
        // 800-wide window gets x from 0 to 1120. The inner max keeps std::clamp's bounds in order
        // for oversized windows.
        x = std::clamp(x, a.left(), std::max(a.left(), a.right() + 1 - size.width()));
        y = std::clamp(y, a.top(), std::max(a.top(), a.bottom() + 1 - size.height()));
    }
    window->move(x, y);
}

bool OwnedWindowPlacer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        const Qt::WindowType type = w->windowType();
        // A window moved before (Qt marks it) keeps its place.
        if (w->isWindow() && (type == Qt::Window || type == Qt::Tool) && w->parentWidget() &&
            !w->testAttribute(Qt::WA_Moved) && !qobject_cast<QDialog*>(w))
            placeOver(w, w->parentWidget());
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tarven::platform
