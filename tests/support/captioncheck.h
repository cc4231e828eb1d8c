// What a person sees wrong in a window at its present size: the captions of
// its visible controls that their controls cannot show whole, each named with
// the room it needs and the room it has; and the visible controls that lie
// over one another.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace tarven::testing {

namespace captiondetail {

inline std::string named(const QWidget* w) {
    std::string name = w->objectName().toStdString();
    const QVariant index = w->property("index");
    if (index.isValid()) name += "(" + std::to_string(index.toInt()) + ")";
    return name;
}

// The widest line of a caption; captions of buttons never wrap.
inline int widestline(const QFontMetrics& fm, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

} // namespace captiondetail

inline std::vector<std::string> cutcaptions(QWidget* window) {
    using namespace captiondetail;
    std::vector<std::string> cut;
    auto report = [&cut](const QWidget* w, const QString& text, int needw, int needh, int roomw, int roomh) {
        cut.push_back(named(w) + " \"" + text.toStdString() + "\" needs " + std::to_string(needw) + " x " +
                      std::to_string(needh) + " in " + std::to_string(roomw) + " x " + std::to_string(roomh));
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window)) continue;
        const QFontMetrics fm(w->font());
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            // Drawn centred, one line per line of the caption, clipped at the
            // button's frame.
            const QString text = QString(b->text()).remove(QLatin1Char('&'));
            if (text.trimmed().isEmpty()) continue;
            const int frame = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
            const int needw = widestline(fm, text), needh = fm.height() * static_cast<int>(text.count('\n') + 1);
            const int roomw = b->width() - 2 * frame - 2, roomh = b->height() - 2;
            if (needw > roomw || needh > roomh) report(b, text, needw, needh, roomw, roomh);
        } else if (auto* c = qobject_cast<QAbstractButton*>(w); c && (qobject_cast<QCheckBox*>(w) ||
                                                                      qobject_cast<QRadioButton*>(w))) {
            // The caption stands right of the mark and its gap.
            const QString text = QString(c->text()).remove(QLatin1Char('&'));
            if (text.trimmed().isEmpty()) continue;
            QStyleOptionButton option;
            option.initFrom(c);
            option.text = text;
            const bool radio = qobject_cast<QRadioButton*>(c) != nullptr;
            const QRect room = c->style()->subElementRect(
                radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, c);
            const int needw = fm.horizontalAdvance(text);
            if (needw > room.width() || fm.height() > c->height())
                report(c, text, needw, fm.height(), room.width(), c->height());
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            const QString text = QString(g->title()).remove(QLatin1Char('&'));
            if (text.trimmed().isEmpty()) continue;
            const int needw = fm.horizontalAdvance(text) + 12; // the title's indent and gaps
            if (needw > g->width()) report(g, text, needw, fm.height(), g->width(), g->height());
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // A text box shows its text from the left, inside its frame and
            // its own margins.
            const QString text = e->text();
            if (text.trimmed().isEmpty() || e->echoMode() != QLineEdit::Normal) continue;
            const int frame = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
            const QMargins m = e->textMargins();
            const int needw = fm.horizontalAdvance(text);
            const int roomw = e->width() - 2 * frame - 2 * 2 - m.left() - m.right();
            if (needw > roomw) report(e, text, needw, fm.height(), roomw, e->height());
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->textFormat() == Qt::RichText || !l->pixmap().isNull()) continue;
            // Trailing blanks and line feeds show nothing.
            QString text = QString(l->text()).remove(QRegularExpression("\\s+$"));
            text.remove(QLatin1Char('&'));
            if (text.trimmed().isEmpty()) continue;
            const QRect room = l->contentsRect();
            const int flags = static_cast<int>(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
            const QRect need = fm.boundingRect(room, flags, text);
            if (!room.contains(need)) report(l, text, need.width(), need.height(), room.width(), room.height());
        }
    }
    return cut;
}

// Pairs of visible controls with the same parent that lie over one another by
// more than a seam of a few pixels. A control lying wholly on a plain panel (a
// frame or an empty widget that holds no caption) is where it belongs.
inline std::vector<std::string> overlappingcontrols(QWidget* window) {
    // Where a label's text (or, framed or filled, the label itself) stands, in
    // its parent.
    auto inked = [](const QLabel* l) {
        if (l->frameShape() != QFrame::NoFrame || l->autoFillBackground() || l->textFormat() == Qt::RichText)
            return l->geometry();
        const int flags = static_cast<int>(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect text = QFontMetrics(l->font()).boundingRect(l->contentsRect(), flags, l->text().trimmed());
        return text.translated(l->pos()).intersected(l->geometry());
    };
    using namespace captiondetail;
    auto panel = [](const QWidget* w) {
        return !qobject_cast<const QLabel*>(w) && !qobject_cast<const QAbstractButton*>(w) &&
               !qobject_cast<const QLineEdit*>(w) && w->metaObject()->className() != QStringLiteral("QComboBox");
    };
    std::vector<std::string> found;
    std::vector<QWidget*> parents{window};
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisibleTo(window)) parents.push_back(w);
    for (QWidget* parent : parents) {
        std::vector<QWidget*> kids;
        for (QObject* o : parent->children()) {
            auto* k = qobject_cast<QWidget*>(o);
            if (k && !k->isWindow() && k->isVisibleTo(window)) kids.push_back(k);
        }
        for (std::size_t i = 0; i < kids.size(); ++i)
            for (std::size_t j = i + 1; j < kids.size(); ++j) {
                QRect a = kids[i]->geometry(), b = kids[j]->geometry();
                // A label covers only where its text stands.
                if (!panel(kids[i]) || !panel(kids[j])) {
                    if (auto* l = qobject_cast<QLabel*>(kids[i])) a = inked(l);
                    if (auto* l = qobject_cast<QLabel*>(kids[j])) b = inked(l);
                }
                const QRect both = a.intersected(b);
                if (both.width() <= 3 || both.height() <= 3) continue;
                if ((a.contains(b) && panel(kids[i])) || (b.contains(a) && panel(kids[j]))) continue;
                found.push_back(named(kids[i]) + " and " + named(kids[j]) + " overlap by " +
                                std::to_string(both.width()) + " x " + std::to_string(both.height()));
            }
    }
    return found;
}

} // namespace tarven::testing
