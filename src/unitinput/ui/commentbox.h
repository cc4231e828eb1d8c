// The main window's comment box (RichTextBox1): shows the comment of one
// unit; a double-click asks to leave and stores the text in the unit's slot.
#pragma once

#include "session/session.h"

#include <QTextEdit>

namespace tarven::unitinput::ui {

class CommentBox : public QTextEdit {
    Q_OBJECT
public:
    CommentBox(Session& session, QWidget* parent);

    // The "Comments" opener: gives the selected unit its comment slot and
    // shows the box with the slot's text. The box stays bound to that unit
    // until it closes.
    void open();
    // The unit the box shows the comment of (0 while hidden).
    int unit() const { return unit_; }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Session& session_;
    int unit_ = 0;
};

} // namespace tarven::unitinput::ui
