/*
 * Derives the factors of a user scale and runs print jobs with their failures trapped.
 */
#include "printer.h"

namespace tarven::platform {

void Printer::setScale(double width, double height, double left, double top) {
    beforeChange();
    if (width == 0 || height == 0) throw PrinterError("invalid scale");
    // A printable area 12000 twips wide under a scale 100 units wide gives 120 twips per unit.
    kx_ = pageWidth() / width;
    ky_ = pageHeight() / height;
    scale_ = UserScale{width, height, left, top};
}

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
        // PrintCancelled derives from std::exception too, so its handler stands first; otherwise a
        // declined file name would show the error box.
        abandon();
        return false;
    } catch (const std::exception&) {
        abandon();
        messages.show(MessageRequest{"printer error", "TARVEN", Buttons::Ok, Answer::Ok, Icon::None});
        return false;
    }
}

} // namespace tarven::platform
