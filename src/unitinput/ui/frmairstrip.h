// The packed air system's parameter window "Air Stripper": a tool window
// beside the main window showing its AirStripForm. Controls carry their
// control names as Qt object names (Text1 and Label1 with their index in the
// property "index").
#pragma once

#include "platform/printer.h"
#include "unitinput/airstripform.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarven::unitinput::ui {

class FrmAirStrip : public QWidget {
    Q_OBJECT
public:
    struct Context {
        Session& session;
        AirStripProcedures procedures = AirStripProcedures::standard();
    };

    // Shows the window for `unit`, loading it first; a window already open
    // (for whatever unit) is brought forward as it is.
    static FrmAirStrip* open(QPointer<FrmAirStrip>& window, const Context& context, int unit, QWidget* parent = nullptr);

    FrmAirStrip(const Context& context, int unit, QWidget* parent = nullptr);

    AirStripForm& form() { return form_; }
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AirStripForm form_;
    std::array<QLineEdit*, AirStripForm::boxes> text1_{};
    std::array<QLabel*, AirStripForm::boxes> label1_{};
    QLineEdit* text2_ = nullptr;
    QLineEdit* text3_ = nullptr;
    QLineEdit* text4_ = nullptr;
    QLabel* label4_ = nullptr;
    QLabel* label6_ = nullptr;
    QLabel* label9_ = nullptr;
    QLabel* label10_ = nullptr;
    QLabel* label13_ = nullptr;
    QLabel* label15_ = nullptr;
    QLabel* calculated_ = nullptr;
    QLabel* refused_ = nullptr;
    platform::MessageBoxes& messages_;
};

} // namespace tarven::unitinput::ui
