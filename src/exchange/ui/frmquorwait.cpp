/*
 * Shows the progress of a run in a modal window that does not block its caller, and adds the two
 * menu actions that start the run and show its output. The run is handed the window as a
 * SewerRunWait. Cancel, Esc and the close box only set one flag, which has no effect until the run
 * asks for it through cancelled().
 */
#include "exchange/ui/frmquorwait.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarven::exchange::ui {

FrmQuorWait::FrmQuorWait(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmquorwait"));
    setWindowTitle(QStringLiteral("Quorvane"));
    auto* layout = new QVBoxLayout(this);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("lblwait"));
    text_->setWordWrap(true);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("barelapsed"));
    bar_->setFormat(QStringLiteral("%v s of %m s"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cmdcancel"));
    layout->addWidget(text_);
    layout->addWidget(bar_);
    layout->addWidget(cancel_, 0, Qt::AlignRight);
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelled_ = true; });
    setWindowModality(Qt::ApplicationModal);
}

void FrmQuorWait::begin(const std::string& text, int limitseconds) {
    // Cleared first, so that a window used again does not start out cancelled.
    cancelled_ = false;
    const QString shown = QString::fromLatin1(text.c_str());
    text_->setText(shown);
    // The wait's own line is never wrapped; what the exchange says below it
    // wraps to that width.
    text_->setMinimumWidth(QFontMetrics(text_->font()).horizontalAdvance(shown.section(QLatin1Char('\n'), 0, 0)) + 2);
    bar_->setRange(0, limitseconds);
    bar_->setValue(0);
    show();
    raise();
}

void FrmQuorWait::progress(int elapsedseconds) {
    // QProgressBar ignores a value outside its range, so past the limit the bar keeps its last
    // value.
    if (bar_->value() != elapsedseconds) bar_->setValue(elapsedseconds);
}

void FrmQuorWait::done() { hide(); }

// QDialog::reject is not called, so the window stays up until done() hides it.
void FrmQuorWait::reject() { cancelled_ = true; }

void addsewerexchangeactions(QMenu& file, QMenu& view, Session& session, std::function<void()> showreport,
                             QWidget* parent) {
    QAction* run = file.addAction(QStringLiteral("Save as Quorvane input file"));
    run->setObjectName(QStringLiteral("cmdquorvane"));
    // The session is held by reference and must outlive the action; the window lives for one run.
    QObject::connect(run, &QAction::triggered, parent, [&session, showreport, parent] {
        FrmQuorWait wait(parent);
        cmdquorvane(session, wait, showreport);
    });
    QAction* outputs = view.addAction(QStringLiteral("Quorvane output files"));
    outputs->setObjectName(QStringLiteral("cmdviewquor"));
    QObject::connect(outputs, &QAction::triggered, parent,
                     [&session, showreport] { cmdviewquor(session, showreport); });
}

} // namespace tarven::exchange::ui
