// The optimization window "Optimization": the eighteen variables with their
// ticks, the twelve target rows and the buttons of the fit, the settings
// record and the edit sets, over the logic of analysis::Optimizer.
//
// Controls carry their control names as Qt object names; the members of a
// control array share the name and carry their index in the property
// "index".
#pragma once

// The meta-object compiler does not read C++20 concepts.
#ifndef Q_MOC_RUN
#include "analysis/optimizer.h"
#include "session/session.h"
#endif

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarven::analysis::ui {

class FrmOptzp : public QWidget {
    Q_OBJECT
public:
    struct Context {
        Session& session;
        // Shows the report buffer in the report window.
        std::function<void()> showReport;
        // The whole network calculation; the session's totalcalculate when empty.
        std::function<void()> calculate;
    };

    // Shows the window (not modal), loading it when it is not loaded.
    static FrmOptzp* show(QPointer<FrmOptzp>& window, Context context, QWidget* parent = nullptr);

    // The window works on the project open when it was opened: once
    // another takes its place (Session::projectreplaced) it closes, and
    // nothing of it reaches the new project.
    explicit FrmOptzp(Context context, QWidget* parent = nullptr);

    Optimizer& optimizer() { return optimizer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void showform();   // the form's texts into the controls
    void running(bool on);
    void run(const std::function<void()>& action);
    void print();
    void view();

    Context context_;
    Optimizer optimizer_;
    bool showing_ = false;
    bool closepending_ = false;
    ProjectReplaced::Handle listening_; // to Session::projectreplaced

    QLabel* label1_ = nullptr;
    std::array<QLineEdit*, optimizeVariableCount> text1_{};
    std::array<QCheckBox*, optimizeVariableCount> check1_{};
    std::array<QLabel*, optimizeVariableCount> varlabel_{};
    std::array<QLineEdit*, targetRowCount> text3_{}, text2_{}, text5_{};
    std::array<QLabel*, targetRowCount> label5_{}, label9_{};
    QLineEdit* text4_ = nullptr;
    QLineEdit* text6_ = nullptr;
    std::array<QRadioButton*, 2> option1_{}, option2_{};
    QLabel* label7_ = nullptr;
    QLabel* label10_ = nullptr;
    QPushButton* command4_ = nullptr; // Optimize
    QPushButton* command1_ = nullptr; // Evaluate
};

} // namespace tarven::analysis::ui
