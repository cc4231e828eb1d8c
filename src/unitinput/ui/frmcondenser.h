// The condenser's parameter window "Condenser, one stage equilibrium": a
// tool window beside the main window showing its CondenserForm. Controls
// carry their control names as Qt object names (Text1, Label1 and Label2 with
// their index in the property "index").
#pragma once

#include "platform/printer.h"
#include "unitinput/condenserform.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarven::unitinput::ui {

class FrmCondenser : public QWidget {
    Q_OBJECT
public:
    struct Context {
        Session& session;
        platform::Printer* printer = nullptr; // none: "Print form" reports a printer error
        CondenserProcedures procedures = CondenserProcedures::standard();
    };

    // Shows the window for `unit`, loading it first; a window already open
    // (for whatever unit) is brought forward as it is.
    static FrmCondenser* open(QPointer<FrmCondenser>& window, const Context& context, int unit,
                              QWidget* parent = nullptr);

    FrmCondenser(const Context& context, int unit, QWidget* parent = nullptr);

    CondenserForm& form() { return form_; }
    void refresh();
    void exit();      // "&Exit"
    void printform(); // "Print form"

private:
    CondenserForm form_;
    Session& session_;
    platform::Printer* printer_;
    std::array<QLineEdit*, CondenserForm::boxes> text1_{};
    std::array<QLabel*, CondenserForm::boxes> label1_{};
    std::array<QLabel*, 2> label2_{};
    QLabel* label4_ = nullptr;
    QLabel* label14_ = nullptr;
    QLabel* calculated_ = nullptr;
    QLabel* refused_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
};

} // namespace tarven::unitinput::ui
