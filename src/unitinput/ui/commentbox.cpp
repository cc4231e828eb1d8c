/*
 * Binds a text box to the unit selected when it opens, and hands the text to closecomment on a
 * double-click to leave.
 */
#include "unitinput/ui/commentbox.h"

#include "platform/qt/qtplatform.h"
#include "unitinput/comments.h"

namespace tarven::unitinput::ui {

CommentBox::CommentBox(Session& session, QWidget* parent) : QTextEdit(parent), session_(session) {
    setObjectName(QStringLiteral("RichTextBox1"));
    setToolTip(QStringLiteral("This is a comment about the selected unit.  double click to exit."));
    setAcceptRichText(false);
    hide();
}

void CommentBox::open() {
    // Remembered here, so a later change of selection cannot send the text to another unit.
    unit_ = session_.window.selectedunit;
    const OpenedComment c = opencomment(session_.project, unit_);
    setPlainText(platform::toQString(c.text));
    show();
    raise();
    setFocus();
}

void CommentBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QTextEdit::mouseDoubleClickEvent(event);
    const CommentClose how =
        closecomment(session_.project, session_.platform.messages, unit_, platform::fromQString(toPlainText()));
    // Any other answer leaves the box open with its text and its unit.
    if (how != CommentClose::Saved) return;
    hide();
    unit_ = 0;
}

} // namespace tarven::unitinput::ui
