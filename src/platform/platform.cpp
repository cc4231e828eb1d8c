/*
 * Picks the answer a message box gives when nobody chooses one: the requested default if the box
 * has that button, otherwise its first button.
 */
#include "platform.h"

namespace tarven::platform {

Answer firstButton(Buttons b) {
    switch (b) {
    case Buttons::Ok:
    case Buttons::OkCancel: return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel: return Answer::Yes;
    }
    return Answer::Ok;
}

bool hasButton(Buttons b, Answer a) {
    switch (b) {
    case Buttons::Ok: return a == Answer::Ok;
    case Buttons::OkCancel: return a == Answer::Ok || a == Answer::Cancel;
    case Buttons::YesNo: return a == Answer::Yes || a == Answer::No;
    case Buttons::YesNoCancel: return a == Answer::Yes || a == Answer::No || a == Answer::Cancel;
    }
    return false;
}

Answer defaultAnswer(const MessageRequest& r) {
    // A default the box does not offer is ignored: Cancel on a YesNo box gives Yes.
    if (r.defaultButton && hasButton(r.buttons, *r.defaultButton)) return *r.defaultButton;
    return firstButton(r.buttons);
}

} // namespace tarven::platform
