// The property dialog's window "Properties Input Form": a tool window that
// does not block the main window, with the rows of the sheet, the help line,
// OK, Cancel, Print, Help and the converter. It shows the state of its
// PropertyDialog and hands it every event; the window itself decides
// nothing. Controls carry their control names as Qt object names; the members
// of a control array (text1, label1, Label2) share the name and carry their
// index in the property "index".
#pragma once

#include "unitinput/propdialog.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tarven::unitinput::ui {

class FrmProperty : public QWidget {
    Q_OBJECT
public:
    struct Context {
        Context(Session& s, SheetStore& st) : session(s), store(st) {}
        Session& session;
        SheetStore& store;
        PurposeRules rules = PurposeRules::standard();
        PropertyDialog::Hooks hooks;
        // Print: shows the report window over the report buffer.
        std::function<void()> showReport;
    };

    // The dialog, loaded at its first use (or after it was closed).
    static FrmProperty* load(QPointer<FrmProperty>& window, const Context& context, QWidget* parent = nullptr);

    explicit FrmProperty(const Context& context, QWidget* parent = nullptr);
    ~FrmProperty() override;

    PropertyDialog& dialog() { return dialog_; }

    // Builds the sheet and shows the dialog; the caller has set the caption
    // (dialog().caption) and the shared state first.
    void buildsheet(std::span<const std::string> lines, int count, SheetValues& values);
    // Shows the dialog's state as it is now.
    void refresh();

    QLineEdit* row(int k) const { return text1_[static_cast<std::size_t>(k)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int rowOf(QObject* o) const;   // 1 to 21, 0 for no row
    int tabOf(QObject* o) const;   // the tab position of a control
    void focusRow(int row);
    void after();                  // refresh after an event
    void show_();                  // one pass of refresh
    double listWidthNeeded() const; // twips
    // The help line's height that shows the help of every row whole, and
    // what it shows now (twips).
    double helpheight() const;

    PropertyDialog dialog_;
    std::function<void()> showReport_;
    bool refreshing_ = false;
    bool pending_ = false;

    std::array<QLineEdit*, rowSlots> text1_{};
    std::array<QLabel*, rowSlots> label1_{};
    QLabel* label2_ = nullptr; // the help line
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* command3_ = nullptr;
    QPushButton* command4_ = nullptr;
    QPushButton* command5_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QListWidget* list1_ = nullptr;
    QLabel* label3_ = nullptr;
    // A label like the help line, never shown, that measures texts.
    mutable std::unique_ptr<QLabel> measure_;
};

} // namespace tarven::unitinput::ui
