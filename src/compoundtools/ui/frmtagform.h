// The window "Multiple Compound Selection Form" (frmtagform): the database
// list, the searches, the data of the record shown and the short list, over
// the logic of CompoundSelection. It is modeless: the main window stays
// usable while it is open.
//
// Controls carry their control names as Qt object names.
#pragma once

#include "compoundtools/selection.h"
#include "compoundtools/smilespanel.h"
#include "properties/compounddb.h"

#include <QPointer>
#include <QWidget>

#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tarven {
class Session;
}

namespace tarven::compoundtools::ui {

class FrmTagForm : public QWidget, public CompoundListView {
    Q_OBJECT
public:
    // What "add compounds to list" does after the database list was refilled:
    // loads the window when it is not loaded, fills its database list from
    // the one the databases keep, and shows it modeless in front.
    static FrmTagForm* open(QPointer<FrmTagForm>& window, Session& session, QWidget* parent = nullptr);

    // Loads the window (not shown).
    explicit FrmTagForm(Session& session, QWidget* parent = nullptr);

    // The database list (List1), as opencompounddb fills it.
    void clear() override;
    void append(const std::string& name) override;
    void select(int index) override;
    void setCaption(const std::string& caption) override;

    // Clears the whole selection of the database list at once.
    void deselectAll();
    // Entry k (from 1) of the database list renamed, in the list and its model.
    void renameEntry(long k, const std::string& name);
    // The structure box (Text7) receives the working text of a SMILES match.
    void showWorkingText(const std::string& text);

    CompoundSelection& selection() { return model_; }
    const CompoundSelection& selection() const { return model_; }
    SmilesPanel& smilespanel() { return panel_; }

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    // The transfer buttons: cmdClose, cmdClear, Command6, Command12,
    // Command9, Command4 and Command5.
    void connectTransfers();
    // The database list's selection shown as the model holds it.
    void syncFromModel();
    void buildSmilesPanel(QWidget* c);
    // Shows the panel's bound labels (and its group list when `groups`).
    void showPanel(bool groups = false);
    void applyEdits(const BoxEdits& e);
    void restart(SearchMode m);
    void searchStep(int d);
    void listSelectionChanged();
    void refreshShortList();
    void showState();
    // Sets a label to a text that may be longer than the label.
    static void showwhole(QLabel* label, const QString& text);
    void scan(bool forward);
    void rightClickHelp(QWidget* w, int context);
    void help(int context);
    SearchInputs inputs() const;

    Session& session_;
    CompoundSelection model_;
    SmilesPanel panel_;
    ProjectScan scan_;
    QListWidget* list1_ = nullptr;
    QListWidget* list2_ = nullptr;
    QLineEdit *text1_ = nullptr, *text2_ = nullptr, *text3_ = nullptr, *text4_ = nullptr, *text5_ = nullptr,
              *text6_ = nullptr, *text7_ = nullptr;
    QLabel *label2_ = nullptr, *label3_ = nullptr, *label4_ = nullptr, *label6_ = nullptr, *label7_ = nullptr,
           *label8_ = nullptr, *label9_ = nullptr, *label10_ = nullptr, *label11_ = nullptr, *label12_ = nullptr,
           *label13_ = nullptr, *label14_ = nullptr, *label15_ = nullptr, *label16_ = nullptr, *label20_ = nullptr,
           *label21_ = nullptr, *label22_ = nullptr, *label23_ = nullptr, *label17_ = nullptr, *label18_ = nullptr,
           *label19_ = nullptr;
    bool syncing_ = false;
};

} // namespace tarven::compoundtools::ui
