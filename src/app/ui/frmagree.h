// The notice window shown before anything is opened: a usage and no-warranty
// notice with "agree" and "exit".
#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QPushButton;

namespace tarven::app {

class frmagree : public QDialog {
    Q_OBJECT
public:
    explicit frmagree(QWidget* parent = nullptr);

    // Runs the start-up and shows the main window; false when start-up
    // stopped (the program then ends).
    std::function<bool()> startup;
    // Enables the main window once start-up is done.
    std::function<void()> enableMain;
    // Gives the interface a turn.
    std::function<void()> giveTurn;
    // Ends the program at once.
    std::function<void()> endProgram;

    // The agree handler: runs the start-up with the hourglass pointer, then
    // enables the main window and closes the notice.
    void agree();
    // The exit handler: ends the program; nothing is opened or written.
    void exitProgram();

protected:
    // Closing the notice by its close box or Escape is "exit".
    void reject() override;

private:
    QPushButton* agree_;
    QPushButton* exit_;
};

} // namespace tarven::app
