#include "batchmessages.h"

namespace tarven::platform {

BatchMessageBoxes::~BatchMessageBoxes() { close(); }

bool BatchMessageBoxes::open(const std::string& path) {
    close();
    file_ = std::fopen(path.c_str(), "wb");
    return file_ != nullptr;
}

void BatchMessageBoxes::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

Answer BatchMessageBoxes::show(const MessageRequest& request) {
    // The program's own name as a title says nothing in its own error file.
    const bool titled = !request.title.empty() && request.title != "TARVEN";
    line(titled ? request.title + ": " + request.text : request.text);
    return defaultAnswer(request);
}

void BatchMessageBoxes::line(const std::string& text) {
    // One line: line breaks become blanks, and a NUL byte (a refused field
    // may hold one) is written as \0, so that nothing after it is lost.
    std::string one;
    one.reserve(text.size());
    for (const char c : text) {
        if (c == '\0') one += "\\0";
        else one += c == '\n' || c == '\r' ? ' ' : c;
    }
    ++lines_;
    std::fprintf(stderr, "TARVEN: %s\n", one.c_str());
    if (!file_) return;
    std::fputs(one.c_str(), file_);
    std::fputs("\r\n", file_);
    std::fflush(file_);
}

} // namespace tarven::platform
