// What the compound windows share in their look: the window font, named
// labels, and the "help" menu above the client area.
#pragma once

#include <QFont>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>

namespace tarven::compoundtools::ui {

// The windows' face: a sans-serif 8.25 points bold.
inline QFont windowFont() {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    return f;
}

inline QLabel* namedLabel(QWidget* parent, const char* name, const QString& caption, const QString& tip = {}) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    if (!tip.isEmpty()) l->setToolTip(tip);
    return l;
}

// Lays the window out as a menu bar with the menu "help" (cmdhelp) holding
// one item (cmdff, shortcut F1) over a client area of the given pixel size,
// which it returns.
template <class Slot>
QWidget* helpMenuAndClient(QWidget* window, const QString& item, int width, int height, Slot onHelp) {
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QMenuBar(window);
    QMenu* helpMenu = bar->addMenu(QStringLiteral("help"));
    helpMenu->setObjectName(QStringLiteral("cmdhelp"));
    QAction* cmdff = helpMenu->addAction(item);
    cmdff->setObjectName(QStringLiteral("cmdff"));
    cmdff->setShortcut(QKeySequence(Qt::Key_F1));
    cmdff->setShortcutContext(Qt::WindowShortcut);
    window->addAction(cmdff);
    QObject::connect(cmdff, &QAction::triggered, window, std::move(onHelp));
    layout->setMenuBar(bar);
    auto* client = new QWidget(window);
    client->setFixedSize(width, height);
    layout->addWidget(client);
    return client;
}

} // namespace tarven::compoundtools::ui
