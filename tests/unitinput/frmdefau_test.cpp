// The parameter database editor's window, driven as a user drives it:
// typing in its boxes and pressing its buttons.
#include "support/captioncheck.h"
#include "support/paramrecords.h"
#include "support/qtapp.h"
#include "support/tempdir.h"
#include "support/windowtest.h"
#include "unitinput/ui/frmdefau.h"

#include "core/fixedrec.h"
#include "platform/headless.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace tarven::unitinput::ui {
namespace {

using tarven::testing::control;

paramrec recFrmdefau(const char* caption, float low, const char* t2 = "") {
    return tarven::testing::paramrecord(caption, low, 0, 0, "m/s", t2);
}

class FrmDefauTest : public ::testing::Test {
protected:
    tarven::testing::TempDir dir;
    ParamDatabase db;
    platform::ScriptedMessageBoxes boxes;
    QPointer<FrmDefau> window;

    void SetUp() override {
        tarven::testing::testApplication();
        ASSERT_TRUE(db.open(dir.path()));
        for (long n = 1; n <= 9; ++n) ASSERT_TRUE(db.write(n, recFrmdefau(("parameter " + std::to_string(n)).c_str(), 1)));
        ASSERT_TRUE(db.write(5, recFrmdefau("storage: barns", 20, "30        40        50")));
        FrmDefau::open(window, db, boxes);
    }
    void TearDown() override { delete window; }

    void type(const char* name, const char* text, int index = -1) {
        QLineEdit* e = control<QLineEdit>(window, name, index);
        e->selectAll();
        QTest::keyClicks(e, QString::fromLatin1(text));
    }
};

TEST_F(FrmDefauTest, TypeEditAndNextWritesTheRecord) {
    EXPECT_EQ(window->windowTitle(), "Edit defaullt data base");
    EXPECT_FALSE(window->isModal());
    type("Text1", "3");
    QLineEdit* caption = control<QLineEdit>(window, "Text2");
    EXPECT_EQ(caption->text().trimmed(), "parameter 3");
    type("Text2", "pipe slope");
    type("Text3", "0.02");
    QTest::mouseClick(control<QPushButton>(window, "Command1"), Qt::LeftButton);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(db.record(3).caption.str(), fixedText("pipe slope", 40));
    EXPECT_EQ(db.record(3).low, 0.02f);
    EXPECT_EQ(control<QLineEdit>(window, "Text1")->text(), " 4");
    EXPECT_EQ(caption->text().trimmed(), "parameter 4");
}

TEST_F(FrmDefauTest, StorageRecordShowsSixFieldsAndNoCaptionIsCut) {
    type("Text1", "5");
    EXPECT_TRUE(control<QLineEdit>(window, "Text7")->isHidden());
    QLineEdit* field = control<QLineEdit>(window, "Text8", 1);
    EXPECT_TRUE(field->isVisibleTo(window));
    EXPECT_EQ(field->text().trimmed(), "40");
    EXPECT_EQ(field->toolTip(), "horses and sheep % of N as NH3");
    EXPECT_EQ(control<QLabel>(window, "Label3")->text(), "Cattle");
    EXPECT_EQ(tarven::testing::cutcaptions(window), std::vector<std::string>{});
    tarven::testing::grabWindow(window, "frmdefau-storage");
    type("Text1", "1");
    EXPECT_EQ(tarven::testing::cutcaptions(window), std::vector<std::string>{});
    tarven::testing::grabWindow(window, "frmdefau");
}

TEST_F(FrmDefauTest, FailedSaveShowsTheReasonAndKeepsTheWindow) {
    type("Text1", "701");
    type("Text2", "beyond");
    QTest::mouseClick(control<QPushButton>(window, "Command3"), Qt::LeftButton);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Record 701 was not saved: record 701 lies outside 1 to 700");
    EXPECT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(control<QLineEdit>(window, "Text2")->text(), "beyond");
    // "Exit" that saves closes the window; the close box saves nothing.
    type("Text1", "2");
    type("Text2", "kept");
    QTest::mouseClick(control<QPushButton>(window, "Command3"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(db.record(2).caption.str(), fixedText("kept", 40));
    FrmDefau::open(window, db, boxes);
    type("Text1", "6");
    type("Text2", "dropped");
    window->close();
    EXPECT_EQ(db.record(6).caption.str(), fixedText("parameter 6", 40));
}

} // namespace
} // namespace tarven::unitinput::ui
