// The compound editing window "Compound Properties Editing Form": modeless,
// over the logic of CompoundEditor. It implements the boxes the group-code
// editor writes into, and keeps the run's group slot table for it.
//
// Controls carry their control names as Qt object names.
#pragma once

#include "compoundtools/compoundeditor.h"
#include "compoundtools/groupeditor.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <map>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarven::compoundtools::ui {

class FrmEditUnifac;

class FrmEdit : public QWidget, public CompoundEditBoxes {
    Q_OBJECT
public:
    // Shows the window on the current compound and its edit slot: loads it
    // when it is not open; an open window is filled again from the compound
    // it is shown for, so that its boxes never go into another compound.
    static FrmEdit* open(QPointer<FrmEdit>& window, Session& session, FragSlots& fragslots,
                         CompoundEditor::Hooks hooks = {}, QWidget* parent = nullptr);

    FrmEdit(Session& session, FragSlots& fragslots, CompoundEditor::Hooks hooks, QWidget* parent = nullptr);

    CompoundEditor& editor() { return editor_; }
    // Shows the editor's state in the controls.
    void refresh();

    // What the group-code editor writes back.
    void setText1(const std::string& text) override;
    void setText2(const std::string& text) override;
    void setCommand6Caption(const std::string& text) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    QLineEdit* box(QWidget* c, int n, double left, double top, double width = 1095);
    void helpat(std::int32_t context);

    CompoundEditor editor_;
    FragSlots& fragslots_;
    QPointer<FrmEditUnifac> unifac_;
    std::map<int, QLineEdit*> boxes_;
    std::map<int, QString> tips_; // each box's own tooltip
    std::map<QObject*, std::int32_t> helpcontexts_;
    std::map<QObject*, int> popups_; // the pop-up number of a control (-1 Kmax, -2 temperature)
    bool popup(QObject* control);
    QComboBox* combo1_ = nullptr;
    QLabel *label6_ = nullptr, *label7_ = nullptr, *label19_ = nullptr, *label33_ = nullptr, *label20_ = nullptr;
    QPushButton *command6_ = nullptr, *command15_ = nullptr, *command16_ = nullptr;
    bool refreshing_ = false;
};

} // namespace tarven::compoundtools::ui
