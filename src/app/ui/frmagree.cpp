/*
 * Builds the fixed-size notice dialog: four wrapped text labels and the two buttons "agree" and
 * "exit", laid out in twips and turned into pixels. The buttons lead to agree() and exitProgram(),
 * which do their work through callbacks that the owner sets beforehand; a callback left empty is
 * skipped. Closing the dialog takes the same path as "exit", so the notice goes away either by a
 * start-up attempt or by ending the program.
 */
#include "app/ui/frmagree.h"

#include "platform/qt/twips.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace tarven::app {

using platform::twipsToPixels;

namespace {
// The notice, one label each.
const char* const kNotice[4] = {
    "TARVEN estimates air emissions from wastewater collection and treatment systems. "
    "Its results are estimates from models and property data; they depend on the units, "
    "wastes and compounds you describe.",
    "Check every result against your own engineering judgement and, where it matters, "
    "against measurements before you rely on it for design, permits or compliance.",
    "This program is provided as it is, without warranty of any kind, express or implied, "
    "including fitness for a particular purpose. Its authors are not liable for any damage "
    "that comes from its use.",
    "Press \"agree\" to accept these terms and start the program, or \"exit\" to leave it.",
};
} // namespace

frmagree::frmagree(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmagree"));
    setWindowTitle(QStringLiteral("TARVEN   Initial agreement"));
    setFixedSize(twipsToPixels(7200), twipsToPixels(5400));

    // The labels are stacked with gaps of 120 twips: their tops are 240, 1440, 2640 and 3840. The
    // last one, 600 high, ends at 4440, 120 above the buttons at 4560, so a taller text needs the
    // buttons moved too.
    int top = 240;
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(QString::fromLatin1(kNotice[i]), this);
        l->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        l->setWordWrap(true);
        const int h = i == 3 ? 600 : 1080;
        l->setGeometry(twipsToPixels(240), twipsToPixels(top), twipsToPixels(6720), twipsToPixels(h));
        top += h + 120;
    }
    agree_ = new QPushButton(QStringLiteral("agree"), this);
    agree_->setObjectName(QStringLiteral("Command1"));
    agree_->setGeometry(twipsToPixels(1800), twipsToPixels(4560), twipsToPixels(1440), twipsToPixels(495));
    agree_->setDefault(true);
    exit_ = new QPushButton(QStringLiteral("exit"), this);
    exit_->setObjectName(QStringLiteral("Command2"));
    exit_->setGeometry(twipsToPixels(3960), twipsToPixels(4560), twipsToPixels(1440), twipsToPixels(495));

    connect(agree_, &QPushButton::clicked, this, [this] { agree(); });
    connect(exit_, &QPushButton::clicked, this, [this] { exitProgram(); });
}

void frmagree::agree() {
    setCursor(Qt::WaitCursor);
    // When startup is empty or returns false, neither callback runs, yet the pointer is restored
    // and the notice hidden all the same.
    if (startup && startup()) {
        if (enableMain) enableMain();
        if (giveTurn) giveTurn();
    }
    unsetCursor();
    hide();
}

void frmagree::exitProgram() {
    hide();
    if (endProgram) endProgram();
}

void frmagree::reject() {
    // Without this the notice would only hide, and the program would run on
    // with no window to end it from.
    exitProgram();
}

} // namespace tarven::app
