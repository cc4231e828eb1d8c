// The captions of a window's visible labels and buttons that their controls
// cannot show whole at the controls' present size, each named with the room
// it needs and the room it has.
#pragma once

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QWidget>

#include <string>
#include <vector>

namespace tarven::testing {

inline std::vector<std::string> cutcaptions(QWidget* window) {
    std::vector<std::string> cut;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window)) continue;
        QString text;
        QRect room;
        int flags = 0;
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            text = b->text();
            room = b->rect().adjusted(3, 2, -3, -2);
            flags = Qt::AlignCenter | Qt::TextWordWrap;
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            text = QString(l->text()).remove(QRegularExpression(" +$")); // trailing blanks show nothing
            room = l->contentsRect();
            flags = static_cast<int>(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
        } else {
            continue;
        }
        text.remove(QLatin1Char('&'));
        if (text.trimmed().isEmpty()) continue;
        const QRect need = QFontMetrics(w->font()).boundingRect(room, flags, text);
        if (room.contains(need)) continue;
        cut.push_back(w->objectName().toStdString() + " \"" + text.toStdString() + "\" needs " +
                      std::to_string(need.width()) + " x " + std::to_string(need.height()) + " in " +
                      std::to_string(room.width()) + " x " + std::to_string(room.height()));
    }
    return cut;
}

} // namespace tarven::testing
