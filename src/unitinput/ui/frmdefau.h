// The parameter database editor's window "Edit defaullt data base": a tool
// window that does not block the main window. It shows the state of its
// DefaultDatabaseEditor and hands it every edit and button press; a failed
// save is shown in a message box and the boxes stay as typed. Controls carry
// their control names as Qt object names; the six Text8 boxes share the name
// and carry their index in the property "index".
#pragma once

#include "platform/platform.h"
#include "unitinput/defaulteditor.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarven::unitinput::ui {

class FrmDefau : public QWidget {
    Q_OBJECT
public:
    // The window, created at its first showing (or after it was closed) and
    // shown without being modal.
    static FrmDefau* open(QPointer<FrmDefau>& window, ParamDatabase& db, platform::MessageBoxes& boxes,
                          QWidget* parent = nullptr);

    FrmDefau(ParamDatabase& db, platform::MessageBoxes& boxes, QWidget* parent = nullptr);

    DefaultDatabaseEditor& editor() { return editor_; }
    // Shows the editor's state.
    void refresh();

private:
    void press(bool (DefaultDatabaseEditor::*action)(), bool closes);

    DefaultDatabaseEditor editor_;
    platform::MessageBoxes& boxes_;
    bool refreshing_ = false;

    QLineEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    std::array<QLabel*, 3> valuelabels_{};
    std::array<QLineEdit*, 3> values_{};
    QLabel* label6_ = nullptr;
    QLabel* label7_ = nullptr;
    QLineEdit* text6_ = nullptr;
    QLineEdit* text7_ = nullptr;
    std::array<QLineEdit*, 6> text8_{};
};

} // namespace tarven::unitinput::ui
