// The range dialog Frame2 over the sheet canvas: three number fields (Text4,
// Text5, Text6) with their captions (Label11, Label12, Label13), the action
// button Command21 whose caption names the operation, and "cancel"
// (Command22). It shows the state of the dialog's logic (RangeDialog) and
// hands it what the user types and presses.
#pragma once

#include "platform/qt/twips.h"
#include "sheet/unitranges.h"

#include <QGroupBox>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarven::sheet {

class RangeFrame : public QGroupBox {
public:
    RangeFrame(RangeDialog& dialog, QWidget* parent = nullptr);

    // Places the frame and its controls at their twips by the scale.
    void applyScale(const platform::TwipScale& scale);
    // Shows what the dialog's state holds.
    void refresh();

private:
    RangeDialog& dialog_;
    QLineEdit* text4_ = nullptr;
    QLineEdit* text5_ = nullptr;
    QLineEdit* text6_ = nullptr;
    QLabel* label11_ = nullptr;
    QLabel* label12_ = nullptr;
    QLabel* label13_ = nullptr;
    QPushButton* command21_ = nullptr;
    QPushButton* command22_ = nullptr;
};

} // namespace tarven::sheet
