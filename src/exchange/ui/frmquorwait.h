// The window shown while the sewer models run: the wait text, the elapsed
// time against the limit and a Cancel button. It is application-modal, so
// no other command starts while the run lasts; closing it cancels too.
// And the two menu items of the exchange, for the main window's menus.
#pragma once

#include "exchange/sewerrun.h"

#include <QDialog>

#include <functional>

class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;

namespace tarven::exchange::ui {

class FrmQuorWait : public QDialog, public SewerRunWait {
    Q_OBJECT
public:
    explicit FrmQuorWait(QWidget* parent = nullptr);

    void begin(const std::string& text, int limitseconds) override;
    void progress(int elapsedseconds) override;
    bool cancelled() override { return cancelled_; }
    void done() override;
    using QDialog::done; // the dialog's done(int) stays as it is

protected:
    void reject() override; // Esc and the close box cancel the run

private:
    QLabel* text_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    bool cancelled_ = false;
};

// File "Save as Quorvane input file" (cmdquorvane) and View "Quorvane output
// files" (cmdviewquor). `showreport` shows the report window.
void addsewerexchangeactions(QMenu& file, QMenu& view, Session& session, std::function<void()> showreport,
                             QWidget* parent);

} // namespace tarven::exchange::ui
