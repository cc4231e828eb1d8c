// The sheet map settings frame Frame3 of the main window: the map position
// of the sheet shown and the height of the active unit. Its controls carry
// their control names: Text7 (index 0 to 7), Option1, Option2, Label20,
// Text8 and the "close" button Command27.
#pragma once

#include "session/session.h"

#include <QGroupBox>

#include <array>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarven::sheet {

class SheetMapFrame : public QGroupBox {
public:
    explicit SheetMapFrame(Session& session, QWidget* parent = nullptr);

    // The caption of the active-unit box, which names the unit whose height
    // the frame shows and stores.
    std::function<std::string()> activeUnitCaption;

    // Fills the frame with the settings of the sheet shown and shows it.
    void open();

private:
    int sheet() const; // the sheet shown, when it is one of 1 to 7; else 0
    void close27();

    Session& session_;
    std::array<QLineEdit*, 8> text7_{};
    QRadioButton* option1_ = nullptr;
    QRadioButton* option2_ = nullptr;
    QLabel* label20_ = nullptr;
    QLineEdit* text8_ = nullptr;
    QPushButton* command27_ = nullptr;
};

} // namespace tarven::sheet
