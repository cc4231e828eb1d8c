#include "printer.h"

namespace tarven::platform {

bool printJob(Printer& printer, MessageBoxes& messages, const std::function<void()>& job) {
    auto abandon = [&] {
        try {
            printer.killDoc();
        } catch (const std::exception&) {
            // The document is given up either way.
        }
    };
    try {
        job();
        return true;
    } catch (const PrintCancelled&) {
        abandon();
        return false;
    } catch (const std::exception&) {
        abandon();
        messages.show(MessageRequest{"printer error", "TARVEN", Buttons::Ok, Answer::Ok, Icon::None});
        return false;
    }
}

} // namespace tarven::platform
