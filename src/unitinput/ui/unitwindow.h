// What the unit windows (condenser, air stripper, steam stripper) share:
// named controls, the show request that loads a window once and brings it
// forward after, and "Print form".
#pragma once

#include "platform/platform.h"
#include "platform/printer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <initializer_list>
#include <string>

namespace tarven::unitinput::ui {

// A control with its control name and, for a member of a control array, its
// index in the property "index".
QLabel* namedLabel(QWidget* parent, const char* name, const QString& text, int index = -1);
QLineEdit* namedBox(QWidget* parent, const char* name, int index = -1);

// The line that says the unit is not calculated for the project as it
// stands (the window's inflow figures are then 0); hidden while it is.
QLabel* calculatedLabel(QWidget* parent, const char* name = "calculated");
void showcalculated(QLabel* label, const std::string& text);

// A window's line naming the box whose text is not a number or out of its
// range (a calculatedLabel named "refused"; hidden while no box is refused),
// and the message of an exit that box refuses, or that finds the window's
// unit deleted (`gone`): nothing is stored and the window stays open.
QLabel* refusedLabel(QWidget* parent);
void showrefused(QLabel* label, const std::string& refusal);
void refuseexit(platform::MessageBoxes& messages, const std::string& caption, const std::string& refusal,
                bool gone = false);

// Shows the window, creating and loading it for `unit` first; a window
// already open (for whatever unit) is brought forward as it is.
template <class W, class Context>
W* openunitwindow(QPointer<W>& window, const Context& context, int unit, QWidget* parent) {
    if (!window) {
        window = new W(context, unit, parent);
        window->form().load();
        window->refresh();
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// "Print form": the window's own image, centred across the page, printed
// with its buttons hidden; a printer failure (or no printer) shows
// "printer error" and the window stays as it was.
bool printform(QWidget* window, std::initializer_list<QWidget*> buttons, platform::Printer* printer,
               platform::MessageBoxes& messages);

} // namespace tarven::unitinput::ui
