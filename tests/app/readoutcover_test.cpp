// The hover readout on the main window's canvas, offscreen: it gives way to
// a dialog that opens over the sheet (the range dialog's rows and buttons
// stay whole under the pointer), and the compound (ppm) readout writes its
// concentrations as the readout writes its other numbers.
#include "mainwindowfixture.h"
#include "support/captioncheck.h"
#include "support/windowtest.h"
#include "core/projectfiles.h"
#include "engine/driver.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <string>

namespace tarven::app {
namespace {

using tarven::testing::control;
using tarven::testing::grabWindow;

class ReadoutCoverTest : public EmptyProjectFixture {
protected:
    QImage shot() const { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// The readout of unit 1, left of the range dialog, in the larger font
// reaches over the dialog's two buttons.
TEST_F(ReadoutCoverTest, TheRangeDialogOpensOverTheReadoutWithEveryRowAndButtonWhole) {
    place(1, 3, 400, 3300, 400, 4600).name = "aeration basin one";
    window->sheet().Label6Click(0);
    control<QAction>(window.get(), "cmdnameandtype")->trigger();
    control<QAction>(window.get(), "cmdlargerfont")->trigger();
    auto* label1 = control<QLabel>(window.get(), "Label1");
    auto* frame = control<QGroupBox>(window.get(), "Frame2");
    auto* action = control<QPushButton>(window.get(), "Command21");
    auto* cancel = control<QPushButton>(window.get(), "Command22");
    auto over = [&](QWidget* c) {
        return label1->geometry().intersects(QRect(c->mapTo(label1->parentWidget(), QPoint(0, 0)), c->size()));
    };
    rest(400, 3300);
    ASSERT_TRUE(label1->isVisible());
    ASSERT_TRUE(over(action) && over(cancel)) << "the readout stands where the buttons will";

    control<QAction>(window.get(), "cmdaddline")->trigger();
    ASSERT_TRUE(frame->isVisible());
    EXPECT_FALSE(label1->isVisible()) << "the readout goes when the dialog opens";

    // Resting on the unit again, the readout shows under the dialog.
    rest(400, 3300);
    EXPECT_TRUE(label1->isVisible());
    const QImage picture = shot();
    const char* const name = "main-window-range-dialog-over-readout";
    grabWindow(window.get(), name);
    picture.save(QString::fromLatin1(TARVEN_BINARY_DIR) + "/" + name + ".png");
    // Every row and button of the dialog stands as it stands with no readout
    // behind it.
    const QRect dialog(frame->mapTo(window.get(), QPoint(0, 0)), frame->size());
    label1->hide();
    const QImage bare = shot();
    label1->show();
    EXPECT_TRUE(picture.copy(dialog) == bare.copy(dialog));
    EXPECT_FALSE(picture == bare) << "the readout shows beside the dialog";
    const auto cut = tarven::testing::cutcaptions(frame);
    EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(frame->isVisible());
}

// A window that opens over the sheet takes the readout away as well.
TEST_F(ReadoutCoverTest, AWindowOpeningOverTheSheetTakesTheReadoutAway) {
    place(1, 3, 2000, 2000, 4000, 2000);
    window->sheet().Label6Click(0);
    auto* label1 = control<QLabel>(window.get(), "Label1");
    rest(2000, 2000);
    ASSERT_TRUE(label1->isVisible());
    control<QAction>(window.get(), "cmdedit3")->trigger(); // the parameter database editor
    ASSERT_TRUE(window->defaultEditor() && window->defaultEditor()->isVisible());
    EXPECT_FALSE(label1->isVisible());
    delete window->defaultEditor();
}

// 1000 x 0.001 g/s in 3 L/s is a third of a ppm: written to seven digits,
// as the lines beside it and the other modes write their numbers.
TEST_F(ReadoutCoverTest, TheCompoundPpmReadoutWritesSevenDigits) {
    place(1, 3, 2000, 2000, 4000, 2000).wflow = 3;
    resultrec& r = session->calc.unitresults[1];
    r.cin = 0.002f;
    r.uwflow = 3;
    r.cline = 0.001f;
    r.cout = 0.0005f;
    session->calc.curcompound.name = "benzene";
    session->calc.resultcompound = session->calc.curcompound; // the results are benzene's
    window->sheet().Label6Click(0);
    control<QAction>(window.get(), "cmdcmdppm")->trigger();
    // The results set by hand stand for a calculation of the project as it is now.
    markresultsfresh(session->project, session->calc);
    auto* label1 = control<QLabel>(window.get(), "Label1");
    rest(2000, 2000);
    ASSERT_TRUE(label1->isVisible());
    const QStringList lines = label1->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4) << label1->text().toStdString();
    EXPECT_EQ(lines[1].toStdString(), "in  .6666667(ppmw)");
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("out  .3333333(ppmw); unit %rem. "))) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("out line  .1666667(ppmw); line %rem. "))) << lines[3].toStdString();
}

} // namespace
} // namespace tarven::app
