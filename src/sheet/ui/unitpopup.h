// The unit pop-up Frame1: the small frame of unit commands that opens on the
// canvas beside a unit. Its buttons carry their control names (Command2,
// Command4, Command11, Command12, Command14 with index 0 to 2, Command29,
// Command15 with index 0 and 1, Command13, Command10 with index 0 "View"
// and 1 "Comments"); the main window connects their commands. A right press
// on a button opens the help at the button's context; a press on the free
// area is passed on.
#pragma once

#include "platform/qt/twips.h"
#include "session/session.h"
#include "sheet/mouse.h"

#include <QGroupBox>

#include <functional>
#include <vector>

class QPushButton;

namespace tarven::sheet {

class UnitPopup : public QGroupBox {
public:
    UnitPopup(Session& session, const platform::TwipScale& scale, QWidget* parent = nullptr);

    // A press on the frame's free area.
    std::function<void(MouseButton)> areaPressed;

    // Opens the frame as the editor laid it out.
    void open(const PopupFrame& frame);
    // The pop-up's diversion button (Command12), and its design caption back
    // on it.
    QPushButton* diversionButton() const { return command12_; }
    void restoreDiversionCaption();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Session& session_;
    platform::TwipScale scale_;
    QPushButton* command12_ = nullptr;
    QString command12caption_;
    // The buttons shown only for units other than vent links and diversions.
    std::vector<QPushButton*> unitbuttons_;
};

} // namespace tarven::sheet
