// Qt implementations of the platform services, for the desktop program.
#pragma once

#include "platform/platform.h"
#include "platform/qt/qtprinter.h"

#include <QPointer>
#include <QString>

#include <QWidget>
class QPushButton;
class QTextBrowser;

namespace tarven::platform {

QString toQString(const std::string& text);   // from the system's code page
std::string fromQString(const QString& text); // to the system's code page
// File-system paths are bytes as the file system has them, not code-page texts.
QString pathToQString(const std::string& path);
std::string pathFromQString(const QString& path);
// "Desc|*.a;*.b|All|*.*" to Qt's "Desc (*.a *.b);;All (*)".
QString qtFilter(const std::string& filter);
// A default extension as Qt's dialog wants it: "*.prn", ".prn" and "prn" all
// give "prn".
QString qtDefaultSuffix(const std::string& extension);

// Places a control at a position and size given in twips (each at least a pixel).
void placeTwips(QWidget* w, double left, double top, double width, double height);
// A button with its control name, caption and tooltip (none when empty) that
// Enter does not press unless it has the focus.
QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption, const QString& tip = {});

class QtMessageBoxes : public MessageBoxes {
public:
    explicit QtMessageBoxes(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    Answer show(const MessageRequest& request) override;
private:
    QPointer<QWidget> parent_;
};

class QtFileDialogs : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    std::optional<std::string> choose(const FileDialogRequest& request) override;
private:
    QPointer<QWidget> parent_;
};

class QtEventPump : public EventPump {
public:
    void giveTurn() override;
};

// Help pages are HTML files of our own, kept beside the help file's name:
// "<help file>.d/<context>.html", and "index.html" for the contents. They
// show in one help window ("HelpWindow"): the page, and the buttons "Back"
// (the page shown before), "Topics" (the contents of the help file shown)
// and "Close".
class QtHelpViewer : public HelpViewer {
public:
    ~QtHelpViewer() override;
    void showTopic(const std::string& helpFile, long context) override;
    void showFinder(const std::string& helpFile) override;
    // The help window, once a page was shown.
    QWidget* window() const { return window_.data(); }
private:
    void open(const QString& page, const QString& title);
    void build();
    QPointer<QWidget> window_;
    QTextBrowser* browser_ = nullptr;
    QPushButton* back_ = nullptr;
    QString contents_; // the contents page of the help file shown last
};

// The system clipboard; texts cross in the system's code page.
class QtClipboard : public Clipboard {
public:
    std::string text() const override;
    void clear() override;
    void setText(const std::string& text) override;
};

class QtPlatform {
public:
    QtMessageBoxes messages;
    QtFileDialogs files;
    QtEventPump events;
    QtHelpViewer help;
    QtPrinter printer{&files}; // handed separately to what prints
    Random random;             // seeded from the clock where asked
    SystemClock clock;
    QtClipboard clipboard;
    Platform platform() { return Platform{messages, files, events, help, random, clock, clipboard}; }
};

} // namespace tarven::platform
