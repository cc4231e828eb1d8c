// The walk-through window "Walk through new project creation steps": the
// five steps with their help and Go buttons, the ten rows of the serial
// train and the lists that overlay them, over the logic of WalkThrough.
// Controls carry their control names as Qt object names; the members of a
// control array share the name and carry their index in the property
// "index".
#pragma once

#include "guidance/walkthrough.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tarven::guidance::ui {

class FrmWalk : public QWidget {
    Q_OBJECT
public:
    // Shows the window (loading it when it is not loaded) and raises it.
    static FrmWalk* open(QPointer<FrmWalk>& window, Session& session, WalkThrough::Hooks hooks,
                         QWidget* parent = nullptr);

    FrmWalk(Session& session, WalkThrough::Hooks hooks, QWidget* parent = nullptr);

    WalkThrough& walk() { return walk_; }
    // Shows the logic's state on the controls.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* button(const char* name, const QString& caption, int index = -1);
    QCheckBox* check(const char* name, const QString& caption);

    WalkThrough walk_;
    std::array<QLineEdit*, walkRows> text1_{};
    std::array<QLabel*, walkRows> label6_{};
    QCheckBox* check1_ = nullptr;
    QCheckBox* check2_ = nullptr;
    QCheckBox* check3_ = nullptr;
    QListWidget* list1_ = nullptr;
    QListWidget* list2_ = nullptr;
    QListWidget* list3_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QPushButton* command11_ = nullptr;
    QPushButton* command12_ = nullptr;
};

} // namespace tarven::guidance::ui
