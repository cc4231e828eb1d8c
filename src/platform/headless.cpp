#include "headless.h"

namespace tarven::platform {

Answer ScriptedMessageBoxes::show(const MessageRequest& request) {
    shown.push_back(request);
    if (answers.empty()) return defaultAnswer(request);
    Answer a = answers.front();
    answers.pop_front();
    return a;
}

std::optional<std::string> ScriptedFileDialogs::choose(const FileDialogRequest& request) {
    asked.push_back(request);
    if (answers.empty()) return std::nullopt;
    auto a = answers.front();
    answers.pop_front();
    return a;
}

} // namespace tarven::platform
