/*
 * Makes the named labels and boxes of the unit windows, runs their red message lines, prints a
 * window's picture and words a refused exit. The message lines follow one rule, kept by
 * showcalculated: text shows the line, an empty string hides it. Each control gets its parent when
 * made, and Qt deletes it with that parent.
 */
#include "unitinput/ui/unitwindow.h"

#include "core/textutil.h"
#include "platform/qt/qtimage.h"
#include "platform/qt/twips.h"

#include <vector>

namespace tarven::unitinput::ui {

QLabel* namedLabel(QWidget* parent, const char* name, const QString& text, int index) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    // Without an index the property stays unset; toInt() on it gives 0, like a real index 0, so
    // only isValid() tells them apart.
    if (index >= 0) l->setProperty("index", index);
    return l;
}

QLineEdit* namedBox(QWidget* parent, const char* name, int index) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    if (index >= 0) b->setProperty("index", index);
    return b;
}

bool printform(QWidget* window, std::initializer_list<QWidget*> buttons, platform::Printer* printer,
               platform::MessageBoxes& messages) {
    if (!printer) {
        messages.show(platform::MessageRequest{"printer error", "TARVEN", platform::Buttons::Ok, platform::Answer::Ok,
                                               platform::Icon::None});
        return false;
    }
    // Holds just the buttons hidden here, so one that was already hidden is not shown by the last
    // loop.
    std::vector<QWidget*> hidden;
    for (QWidget* b : buttons)
        if (b && b->isVisible()) {
            b->hide();
            hidden.push_back(b);
        }
    const bool printed = platform::printJob(*printer, messages, [&] {
        const platform::Image image = platform::grabImage(window);
        const double width = platform::pixelsToTwips(window->width());
        const double height = platform::pixelsToTwips(window->height());
        // Half the spare width goes to the left: page 12240, window 9000, left edge 1620. A wider
        // window gets a negative left edge, not a smaller picture.
        printer->drawImage(image, (printer->pageWidth() - width) / 2, 0, width, height);
        printer->endDoc();
    });
    // Reached after a failed job too, so the buttons come back either way.
    for (QWidget* b : hidden) b->show();
    return printed;
}

QLabel* calculatedLabel(QWidget* parent, const char* name) {
    QLabel* l = namedLabel(parent, name, QString());
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #a00000;"));
    l->hide();
    return l;
}

void showcalculated(QLabel* label, const std::string& text) {
    label->setText(QString::fromStdString(text));
    label->setVisible(!text.empty());
}

QLabel* refusedLabel(QWidget* parent) { return calculatedLabel(parent, "refused"); }

void showrefused(QLabel* label, const std::string& refusal) {
    // An empty refusal must stay empty, or the suffix alone would make the line visible.
    showcalculated(label, refusal.empty() ? refusal : refusal + " (not taken)");
}

void refuseexit(platform::MessageBoxes& messages, const std::string& windowcaption, const std::string& refusal,
                bool gone) {
    // The air stripper's caption ends in the compound's name as its
    // 40-character field holds it: its filling blanks are not shown.
    const std::string caption(trimright(windowcaption));
    messages.inform(caption + ": " + refusal +
                        (gone ? ". Nothing was stored; close the window."
                              : ". Correct it, or close the window to keep the unit as it was."),
                    caption, platform::Icon::Exclamation);
}

} // namespace tarven::unitinput::ui
