// The help-note window "Help notes": one page of a note at a time in a rich
// text box, with Back and Next (Page Up and Page Down), a help button for the
// page's help context, and below the visible area the editor of notes (open,
// save, clear, text effects, the page code), shown when the user makes the
// window taller. It floats above the program's other windows.
//
// The window owns the rich text; the page slots hold each page as the box's
// HTML written on one line. Controls carry their control names as Qt object
// names; the members of Label1 share the name and carry their index in the
// property "index".
#pragma once

#include "guidance/helpnotes.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace tarven::guidance::ui {

class FrmWiz : public QWidget {
    Q_OBJECT
public:
    // Opens the note of a topic and shows it, loading the window when it is
    // not loaded; on failure the "problem. " message and no window change.
    static FrmWiz* shownote(QPointer<FrmWiz>& window, Session& session, const std::string& topic,
                            QWidget* parent = nullptr);
    // "User notes": the file dialog for a user note, then that note.
    static FrmWiz* usernotes(QPointer<FrmWiz>& window, Session& session, QWidget* parent = nullptr);

    explicit FrmWiz(Session& session, QWidget* parent = nullptr);

    // Shows page notepageno (its text, code, buttons and caption).
    void showit();
    // The rich text box's content as a page text: its HTML on one line.
    std::string boxText() const;

    // The text effects by label index (0 to 11).
    void effect(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void next();
    void back();
    void openNote();
    void saveNote();
    void clearPage();
    void fitToPage(); // the height and box width of a (re)activated window
    void fitBox();    // the box as wide as the window less 350 twips
    bool pageKey(QObject* watched, QEvent* event);

    Session& session_;
    NoteEditor editor_;

    QLabel* label2_ = nullptr;
    QTextEdit* richTextBox1_ = nullptr;
    QPushButton* command1_ = nullptr; // Next
    QPushButton* command2_ = nullptr; // Back
    QPushButton* command3_ = nullptr; // Open
    QPushButton* command4_ = nullptr; // Save
    QPushButton* command5_ = nullptr; // Clear
    QPushButton* command6_ = nullptr; // help
    QLabel* label4_ = nullptr;
    std::array<QLabel*, 12> label1_{};
    QLineEdit* text2_ = nullptr;
};

} // namespace tarven::guidance::ui
