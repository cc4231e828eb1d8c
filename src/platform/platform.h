// The services a window system gives the program: message boxes, file
// dialogs, a turn for the interface during long work, the help viewer, the
// random numbers, the clock and the clipboard.
// Logic reaches the user only through these interfaces; the real program
// plugs in the Qt implementations (qt/qtplatform.h), batch modes and tests the
// headless ones (headless.h). Texts cross this layer in the system's
// single-byte code page.
#pragma once

#include "clock.h"
#include "random.h"

#include <optional>
#include <string>

namespace tarven::platform {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };
enum class Icon { None, Information, Question, Exclamation, Critical };

struct MessageRequest {
    std::string text;
    std::string title;
    Buttons buttons = Buttons::Ok;
    // The button that Enter presses; when it is not one of the box's buttons,
    // the first button of the set is the default.
    std::optional<Answer> defaultButton;
    Icon icon = Icon::None;
};

// The first button of a set, and the button a request defaults to.
Answer firstButton(Buttons b);
Answer defaultAnswer(const MessageRequest& r);
bool hasButton(Buttons b, Answer a);

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual Answer show(const MessageRequest& request) = 0;
    // Shorthand for an OK box.
    void inform(const std::string& text, const std::string& title = "TARVEN", Icon icon = Icon::None) {
        show(MessageRequest{text, title, Buttons::Ok, Answer::Ok, icon});
    }
    // An OK and Cancel question with the question icon and Cancel as the
    // default button; true when the answer is OK.
    bool confirm(const std::string& text, const std::string& title) {
        return show(MessageRequest{text, title, Buttons::OkCancel, Answer::Cancel, Icon::Question}) == Answer::Ok;
    }
};

struct FileDialogRequest {
    bool save = false;
    std::string title;
    // Filter in the pairs form "Description|pattern|Description|pattern",
    // patterns separated by ";" ("Projects (*.wwd)|*.wwd|All files|*.*").
    std::string filter;
    std::string defaultExtension; // without the point; added to a name without one
    // Paths are file-system paths (bytes as the file system has them), not
    // texts of the code page.
    std::string initialFolder;
    std::string initialName;
    bool confirmOverwrite = true;
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen file's full file-system path, or nothing when the user cancelled.
    virtual std::optional<std::string> choose(const FileDialogRequest& request) = 0;
};

// Gives the interface a turn during long work, so that windows repaint and a
// Stop button can be pressed.
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void giveTurn() = 0;
};

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // Opens the topic with the context number in the named help file.
    virtual void showTopic(const std::string& helpFile, long context) = 0;
    // Opens the help file's contents, index and search.
    virtual void showFinder(const std::string& helpFile) = 0;
};

// The clipboard's text, for block copy and paste. Line ends are kept as
// they are given.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // The text on the clipboard; empty when it holds none.
    virtual std::string text() const = 0;
    // Empties the clipboard.
    virtual void clear() = 0;
    // Puts the text on the clipboard in place of what it held.
    virtual void setText(const std::string& text) = 0;
};

// The set the program hands to its logic.
struct Platform {
    MessageBoxes& messages;
    FileDialogs& files;
    EventPump& events;
    HelpViewer& help;
    Random& random;
    Clock& clock;
    Clipboard& clipboard;
};

} // namespace tarven::platform
