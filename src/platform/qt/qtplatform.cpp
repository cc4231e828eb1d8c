/*
 * Carries the program's requests for messages, file names, clipboard texts and help pages to Qt,
 * and the user's answers back. Shown texts pass through toQString and fromQString, by way of
 * UTF-8, while the file dialog's paths take pathToQString and pathFromQString, so the two pairs
 * must not be mixed. Message boxes and file dialogs hold the caller until the user answers. The
 * help window is built when the first page opens and is then reused, with contents_ telling its
 * Topics button where to go.
 */
#include "qtplatform.h"

#include "platform/codepage.h"
#include "platform/qt/twips.h"
#include "platform/qt/windowplace.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace tarven::platform {

QString toQString(const std::string& text) { return QString::fromStdString(cp1252ToUtf8(text)); }
std::string fromQString(const QString& text) { return utf8ToCp1252(text.toStdString()); }
QString pathToQString(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string pathFromQString(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Pairs up the parts between the bars and writes each pair as one Qt entry. "Logs|*.txt; *.log"
// becomes "Logs (*.txt *.log)".
QString qtFilter(const std::string& filter) {
    QStringList parts = toQString(filter).split('|');
    QStringList out;
    // A last description without a pattern is dropped: "A|*.a|B" gives only the entry for A.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i];
        QStringList pats = parts[i + 1].split(';', Qt::SkipEmptyParts);
        for (auto& p : pats) {
            p = p.trimmed();
            // Qt's "*.*" matches only names with a dot in them; "*" takes in names without an
            // extension too.
            if (p == "*.*") p = "*";
        }
        // Patterns already written at the end of the description go, since the next line appends
        // them: "PDF files (*.pdf)" would otherwise show them twice.
        desc.remove(QRegularExpression("\\s*\\([^)]*\\)\\s*$"));
        out << desc + " (" + pats.join(' ') + ")";
    }
    return out.join(";;");
}

// Strips stars and dots from the front only, so "*.tar.gz" gives "tar.gz", and "*.*" gives an
// empty string, for which choose() sets no suffix.
QString qtDefaultSuffix(const std::string& extension) {
    QString s = toQString(extension);
    while (!s.isEmpty() && (s.front() == '*' || s.front() == '.')) s.remove(0, 1);
    return s;
}

namespace {
QMessageBox::StandardButton toQt(Answer a) {
    switch (a) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}
} // namespace

// Shows the box and waits in exec(), which runs an event loop of its own, so other windows'
// handlers can run before this returns.
Answer QtMessageBoxes::show(const MessageRequest& r) {
    QMessageBox box(parent_);
    box.setWindowTitle(toQString(r.title));
    box.setText(toQString(r.text));
    switch (r.icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    QMessageBox::StandardButtons set;
    switch (r.buttons) {
    case Buttons::Ok: set = QMessageBox::Ok; break;
    case Buttons::OkCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
    case Buttons::YesNo: set = QMessageBox::Yes | QMessageBox::No; break;
    case Buttons::YesNoCancel: set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    }
    box.setStandardButtons(set);
    // The default button is the one Enter presses; defaultAnswer picks it from the request.
    box.setDefaultButton(toQt(defaultAnswer(r)));
    switch (box.exec()) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    // Cancel is preferred, then No, then Ok, so closing the box is not taken for a Yes: a Yes/No
    // box gives No.
    default:
        // Closed with Escape or the window's close box.
        return hasButton(r.buttons, Answer::Cancel) ? Answer::Cancel
               : hasButton(r.buttons, Answer::No)   ? Answer::No
                                                    : Answer::Ok;
    }
}

// Returns the chosen path in the file system's bytes, or nullopt when the user backs out.
std::optional<std::string> QtFileDialogs::choose(const FileDialogRequest& r) {
    QFileDialog dlg(parent_, toQString(r.title), pathToQString(r.initialFolder), qtFilter(r.filter));
    dlg.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Qt asks before overwriting unless told not to, so the question stays only for a save that
    // wants it.
    if (!r.save || !r.confirmOverwrite) dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    // Qt adds this suffix to a name typed without one: with "*.prn", "report" comes back as
    // "report.prn".
    if (QString suffix = qtDefaultSuffix(r.defaultExtension); !suffix.isEmpty()) dlg.setDefaultSuffix(suffix);
    if (!r.initialName.empty()) dlg.selectFile(pathToQString(r.initialName));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return pathFromQString(dlg.selectedFiles().first());
}

// Handles the events waiting now and returns. Handlers run inside this call, so a caller must
// expect its own state to change across it.
void QtEventPump::giveTurn() { QCoreApplication::processEvents(); }

std::string QtClipboard::text() const {
    const QClipboard* c = QGuiApplication::clipboard();
    return c ? fromQString(c->text()) : std::string();
}

void QtClipboard::clear() {
    if (QClipboard* c = QGuiApplication::clipboard()) c->clear();
}

void QtClipboard::setText(const std::string& text) {
    if (QClipboard* c = QGuiApplication::clipboard()) c->setText(toQString(text));
}

// The position is relative to the parent widget. Only the size has a floor of 1 pixel; left and
// top may be zero or negative.
void placeTwips(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), std::max(1, twipsToPixels(width)),
                   std::max(1, twipsToPixels(height)));
}

// The parent owns the button and deletes it; the object name lets findChild reach it.
QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption, const QString& tip) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Within a dialog Qt makes push buttons auto-default, which would let Enter press them.
    b->setAutoDefault(false);
    if (!tip.isEmpty()) b->setToolTip(tip);
    return b;
}

// The window has no parent to delete it. The QPointer is null if no page was opened or the window
// is already gone, and deleting null does nothing.
QtHelpViewer::~QtHelpViewer() { delete window_.data(); }

// Makes the window and its children, which it owns: browser_ and back_ are valid only as long as
// window_ is. open() calls this again if window_ has become null.
void QtHelpViewer::build() {
    window_ = new QWidget;
    window_->setObjectName(QStringLiteral("HelpWindow"));
    // Closing only hides the window, so the browser and its history are still there when the next
    // page opens.
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    browser_ = new QTextBrowser(window_);
    browser_->setObjectName(QStringLiteral("HelpPage"));
    back_ = namedButton(window_, "Back", QStringLiteral("Back"));
    QPushButton* topics = namedButton(window_, "Topics", QStringLiteral("Topics"));
    QPushButton* close = namedButton(window_, "Close", QStringLiteral("Close"));
    // There is no earlier page yet; backwardAvailable switches the button from here on.
    back_->setEnabled(false);
    QObject::connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    QObject::connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    // contents_ is read at the click, not now, so the button follows the help file shown last.
    // With window_ as the context, the connection ends with the window.
    QObject::connect(topics, &QPushButton::clicked, window_, [this] {
        if (!contents_.isEmpty()) open(contents_, QStringLiteral("Help topics"));
    });
    QObject::connect(close, &QPushButton::clicked, window_, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {back_, topics, close}) buttons->addWidget(b);
    buttons->addStretch();
    auto* column = new QVBoxLayout(window_);
    column->addLayout(buttons);
    column->addWidget(browser_);
    window_->resize(640, 480);
}

namespace {

// The window the help opens over: the program's main window where one is
// shown, else the window the user works in.
const QWidget* helpowner(const QWidget* help) {
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != help && w->isVisible() && qobject_cast<const QMainWindow*>(w)) return w;
    // The result is null when no window of the program is active or the help window itself is.
    const QWidget* active = QApplication::activeWindow();
    return active != help ? active : nullptr;
}

} // namespace

void QtHelpViewer::open(const QString& page, const QString& title) {
    if (!window_) build();
    // A help window that is not shown yet opens over the main window, not at
    // the screen's corner; one that is shown stays where the user keeps it.
    if (!window_->isVisible()) placeOver(window_, helpowner(window_));
    window_->setWindowTitle(title);
    // A missing page is replaced by a note with its path, escaped so that "<" or "&" in the path
    // shows as plain text.
    if (QFileInfo::exists(page))
        browser_->setSource(QUrl::fromLocalFile(page));
    else
        browser_->setHtml("<p>This help topic is not available:</p><p>" + page.toHtmlEscaped() + "</p>");
    window_->show();
    // A window that is already shown may lie behind others; show() alone would leave it there.
    window_->raise();
}

// For "guide.hlp" and context 12 this opens "guide.hlp.d/12.html". contents_ is set first, so
// Topics leads to the same help file even if the page is missing.
void QtHelpViewer::showTopic(const std::string& helpFile, long context) {
    const QString folder = toQString(helpFile) + ".d/";
    contents_ = folder + "index.html";
    open(folder + QString::number(context) + ".html", "Help");
}

void QtHelpViewer::showFinder(const std::string& helpFile) {
    contents_ = toQString(helpFile) + ".d/index.html";
    open(contents_, "Help topics");
}

} // namespace tarven::platform
