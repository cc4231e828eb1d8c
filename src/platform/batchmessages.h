// The message boxes of a batch run: nobody is there to answer them, so each
// box becomes one line of the batch error file (auto.err in the work folder)
// and of standard error, and is answered with its default button. The batch
// modes write their own problems through the same lines.
#pragma once

#include "platform.h"

#include <cstdio>
#include <string>

namespace tarven::platform {

class BatchMessageBoxes : public MessageBoxes {
public:
    BatchMessageBoxes() = default;
    BatchMessageBoxes(const BatchMessageBoxes&) = delete;
    BatchMessageBoxes& operator=(const BatchMessageBoxes&) = delete;
    ~BatchMessageBoxes() override;

    // Creates the error file at `path` empty and keeps it open; lines written
    // before go to standard error only. False when the file cannot be created.
    bool open(const std::string& path);
    void close();

    // The box as a line: its title (unless it is the program's name), a
    // colon and its text, line breaks turned into blanks. Answered with the
    // box's default button.
    Answer show(const MessageRequest& request) override;
    // One line of the batch run, as it stands (line breaks turned into blanks,
    // a NUL byte written as \0).
    void line(const std::string& text);

    // The lines written so far.
    long lines() const { return lines_; }

private:
    std::FILE* file_ = nullptr;
    long lines_ = 0;
};

} // namespace tarven::platform
