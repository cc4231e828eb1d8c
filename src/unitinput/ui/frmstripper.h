// The continuous steam stripper's parameter window: a tool window beside the
// main window showing its SteamStripperForm. Controls carry their control
// names as Qt object names (Text1 and Label16 with their index in the
// property "index").
#pragma once

#include "platform/printer.h"
#include "unitinput/stripperform.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <map>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarven::unitinput::ui {

class FrmStripper : public QWidget {
    Q_OBJECT
public:
    struct Context {
        Session& session;
        platform::Printer* printer = nullptr; // none: "Print form" reports a printer error
        StripperProcedures procedures = StripperProcedures::standard();
    };

    // Shows the window for `unit`, loading it first; a window already open
    // (for whatever unit) is brought forward as it is.
    static FrmStripper* open(QPointer<FrmStripper>& window, const Context& context, int unit, QWidget* parent = nullptr);

    FrmStripper(const Context& context, int unit, QWidget* parent = nullptr);

    SteamStripperForm& form() { return form_; }
    void refresh();
    void printform();

private:
    SteamStripperForm form_;
    Session& session_;
    platform::Printer* printer_;
    std::array<QLineEdit*, SteamStripperForm::boxes> text1_{};
    QRadioButton* option1_ = nullptr;
    QRadioButton* option2_ = nullptr;
    std::map<std::string*, QLabel*> results_; // each result label with the text it shows
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QLabel* helpline_ = nullptr;
    QLabel* calculated_ = nullptr;
    QLabel* refused_ = nullptr;
};

} // namespace tarven::unitinput::ui
