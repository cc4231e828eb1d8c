// Headless platform: for the batch modes and for tests. Message boxes and
// file dialogs take their answers from a script and record every request;
// help requests are recorded; the event pump calls an optional hook.
#pragma once

#include "platform.h"

#include <deque>
#include <functional>
#include <vector>

namespace tarven::platform {

class ScriptedMessageBoxes : public MessageBoxes {
public:
    // Answers are used in order; with none left a box gets its default button.
    std::deque<Answer> answers;
    std::vector<MessageRequest> shown;
    Answer show(const MessageRequest& request) override;
};

class ScriptedFileDialogs : public FileDialogs {
public:
    // Each entry answers one dialog: a path, or nothing for Cancel. With none
    // left a dialog is cancelled.
    std::deque<std::optional<std::string>> answers;
    std::vector<FileDialogRequest> asked;
    std::optional<std::string> choose(const FileDialogRequest& request) override;
};

class HookEventPump : public EventPump {
public:
    std::function<void()> hook;
    long turns = 0;
    void giveTurn() override {
        ++turns;
        if (hook) hook();
    }
};

struct HelpRequest {
    std::string helpFile;
    long context = 0; // 0 for the topics finder
    bool finder = false;
};

class RecordingHelpViewer : public HelpViewer {
public:
    std::vector<HelpRequest> requests;
    void showTopic(const std::string& helpFile, long context) override {
        requests.push_back({helpFile, context, false});
    }
    void showFinder(const std::string& helpFile) override { requests.push_back({helpFile, 0, true}); }
};

// One of each, wired into a Platform.
class HeadlessPlatform {
public:
    ScriptedMessageBoxes messages;
    ScriptedFileDialogs files;
    HookEventPump events;
    RecordingHelpViewer help;
    Platform platform() { return Platform{messages, files, events, help}; }
};

} // namespace tarven::platform
