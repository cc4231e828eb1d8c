// Where the program's windows open: over the window that asked for them,
// not at the screen's corner.
#pragma once

#include <QObject>

class QWidget;

namespace tarven::platform {

// Moves `window` so that it stands centred over `owner`'s window, its top
// below the owner's menu bar, and wholly on the owner's screen (its top left
// corner on the screen where it is larger than the screen).
void placeOver(QWidget* window, const QWidget* owner);

// Watches every window of the program as it shows: a window that has a parent
// and has not been placed yet (by its own code, by this watcher or by the
// user) is placed over its parent's window at its first showing. Dialog boxes
// are left to Qt, which centres them over their parents itself.
class OwnedWindowPlacer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tarven::platform
