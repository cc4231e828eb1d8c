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

#include <cmath>
#include <string>
#include <string_view>

namespace tarven::unitinput::ui {
namespace {

using tarven::testing::control;

// The two zeros are the default and high values, so a case that cares only about the caption, the
// low value or the second text need not name them.
paramrec recFrmdefau(const char* caption, float low, const char* t2 = "") {
    return tarven::testing::paramrecord(caption, low, 0, 0, "m/s", t2);
}

// Each case gets its own folder, database and message box recorder, and opens one window on them.
// A message box leaves an entry in boxes.shown instead of waiting for an answer, so a case can
// press a button and then read what the user would have been told.
class FrmDefauTest : public ::testing::Test {
protected:
    tarven::testing::TempDir dir;
    ParamDatabase db;
    platform::ScriptedMessageBoxes boxes;
    // A QPointer turns null when the window is destroyed. The cases use this to tell a window that
    // closed itself from one still open, and TearDown can delete it in either state.
    QPointer<FrmDefau> window;

    void SetUp() override {
        tarven::testing::testApplication();
        ASSERT_TRUE(db.open(dir.path()));
        for (long n = 1; n <= 9; ++n) ASSERT_TRUE(db.write(n, recFrmdefau(("parameter " + std::to_string(n)).c_str(), 1)));
        // This replaces the plain record 5 written by the loop. The second text is laid out in
        // fields of 10 characters: "30" and eight blanks, "40" and eight blanks, then "50". Text8
        // with index 1 therefore shows characters 11 to 20, which is 40.
        ASSERT_TRUE(db.write(5, recFrmdefau("storage: barns", 20, "30        40        50")));
        FrmDefau::open(window, db, boxes);
    }
    void TearDown() override { delete window; }

    // Selecting the old text first makes the first key replace it, and the box then sees one
    // change per key. An empty text sends no key at all and leaves the old text in place, so
    // blanking a box takes the Delete key instead. The index picks one of several boxes that share
    // a name, such as Text8.
    void type(const char* name, const char* text, int index = -1) {
        QLineEdit* e = control<QLineEdit>(window, name, index);
        e->selectAll();
        QTest::keyClicks(e, QString::fromLatin1(text));
    }
};

TEST_F(FrmDefauTest, TypeEditAndNextWritesTheRecord) {
    EXPECT_EQ(window->windowTitle(), "Edit defaullt data base");
    EXPECT_FALSE(window->isModal());
    // Typing the number is enough to bring the record up; no button is pressed before the caption
    // is read.
    type("Text1", "3");
    QLineEdit* caption = control<QLineEdit>(window, "Text2");
    EXPECT_EQ(caption->text().trimmed(), "parameter 3");
    type("Text2", "pipe slope");
    type("Text3", "0.02");
    QTest::mouseClick(control<QPushButton>(window, "Command1"), Qt::LeftButton);
    EXPECT_TRUE(boxes.shown.empty());
    // The stored caption has a fixed width of 40 characters, so the expected text is brought to
    // that width before the two are compared.
    EXPECT_EQ(db.record(3).caption.str(), fixedText("pipe slope", 40));
    EXPECT_EQ(db.record(3).low, 0.02f);
    // A number the window writes itself has a blank in the place of the sign, while a typed one
    // stands as typed. The leading blank thus also shows that "Next" filled the box.
    EXPECT_EQ(control<QLineEdit>(window, "Text1")->text(), " 4");
    EXPECT_EQ(caption->text().trimmed(), "parameter 4");
}

TEST_F(FrmDefauTest, StorageRecordShowsSixFieldsAndNoCaptionIsCut) {
    type("Text1", "5");
    EXPECT_TRUE(control<QLineEdit>(window, "Text7")->isHidden());
    QLineEdit* field = control<QLineEdit>(window, "Text8", 1);
    // Visibility is asked relative to the window, which leaves out whether the window itself is on
    // the screen.
    EXPECT_TRUE(field->isVisibleTo(window));
    EXPECT_EQ(field->text().trimmed(), "40");
    EXPECT_EQ(field->toolTip(), "horses and sheep % of N as NH3");
    EXPECT_EQ(control<QLabel>(window, "Label3")->text(), "Cattle");
    EXPECT_EQ(tarven::testing::cutcaptions(window), std::vector<std::string>{});
    tarven::testing::grabWindow(window, "frmdefau-storage");
    // Going back to a plain record checks that the ordinary layout is whole again after the
    // storage layout was on show.
    type("Text1", "1");
    EXPECT_EQ(tarven::testing::cutcaptions(window), std::vector<std::string>{});
    tarven::testing::grabWindow(window, "frmdefau");
}

TEST_F(FrmDefauTest, FailedSaveShowsTheReasonAndKeepsTheWindow) {
    type("Text1", "701");
    type("Text2", "beyond");
    // Command3 is "Exit", which saves before it closes. Record 701 cannot be written, so the
    // window has to stay open with the typed caption still in it.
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
    // The closed window is deleted by a posted event, and no event loop runs here to deliver it.
    // Without this call the pointer would still be set on the next line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(db.record(2).caption.str(), fixedText("kept", 40));
    FrmDefau::open(window, db, boxes);
    type("Text1", "6");
    type("Text2", "dropped");
    window->close();
    EXPECT_EQ(db.record(6).caption.str(), fixedText("parameter 6", 40));
}

// Every number box refuses a text that is not one number, naming the box
// by its caption: "Next" and "Exit" then save nothing and move nowhere. A
// blank value box is 0, as before.
TEST_F(FrmDefauTest, ANumberBoxHoldingATextIsRefusedNamingIt) {
    QPushButton* next = control<QPushButton>(window, "Command1");
    QPushButton* exit = control<QPushButton>(window, "Command3");
    // One box to spoil: the record to show, the box, the caption the message must quote and the
    // words the message opens with. The last row opens differently because a spoiled record number
    // leaves no record to name. Indexes count from 0, so index 4 is "field 5".
    struct Box {
        const char* record;
        const char* name;
        int index;
        const char* caption;
        const char* saying;
    } cases[] = {
        {"3", "Text3", -1, "Low value", "Record 3 was not saved: "},
        {"3", "Text5", -1, "High value", "Record 3 was not saved: "},
        {"5", "Text3", -1, "Cattle", "Record 5 was not saved: "},
        {"5", "Text8", 1, "horses and sheep % of N as NH3", "Record 5 was not saved: "},
        {"5", "Text8", 4, "field 5 of the second text", "Record 5 was not saved: "},
        {"3", "Text1", -1, "Number data base", "No record was saved: "},
    };
    auto same = [](const paramrec& x, const paramrec& y) {
        return x.caption.str() == y.caption.str() && x.low == y.low && x.defaultvalue == y.defaultvalue &&
               x.high == y.high && x.text1.str() == y.text1.str() && x.text2.str() == y.text2.str();
    };
    // Six boxes, six texts and two buttons make 72 refusals. "Exit" is pressed right after "Next"
    // on the same spoiled box, which also shows that the first refusal left everything in place.
    for (const Box& b : cases)
        for (const char* text : {"abc", "12abc", "1e", "nan", "1,5", "1e999"}) {
            // Shown afresh: a refused box stays as typed while its record is on show.
            type("Text1", "9");
            type("Text1", b.record);
            const paramrec before = db.record(std::stol(b.record));
            type(b.name, text, b.index);
            for (QPushButton* button : {next, exit}) {
                boxes.shown.clear();
                QTest::mouseClick(button, Qt::LeftButton);
                ASSERT_EQ(boxes.shown.size(), 1u) << b.name << " " << text;
                // Searching backwards from position 0 can match only at the start, so a result of
                // 0 means the message begins with this text. How the sentence goes on after "is
                // not a" is left open.
                EXPECT_EQ(boxes.shown[0].text.rfind(std::string(b.saying) + "\"" + b.caption + "\": text \"" + text +
                                                        "\" is not a", 0),
                          0u)
                    << boxes.shown[0].text;
                ASSERT_FALSE(window.isNull());
                EXPECT_EQ(control<QLineEdit>(window, b.name, b.index)->text(), QString::fromLatin1(text));
                EXPECT_TRUE(same(db.record(std::stol(b.record)), before)) << b.name << " " << text;
            }
        }
    tarven::testing::grabWindow(window, "frmdefau-refused");
    // A field whose number does not fit its 10 characters would be read as
    // another number.
    type("Text1", "9");
    type("Text1", "5");
    // This text has 11 characters, one more than a field holds. The "1.2346e-05" typed further
    // down has exactly 10 and is taken.
    type("Text8", "1.23456e-05", 0);
    boxes.shown.clear();
    QTest::mouseClick(next, Qt::LeftButton);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "Record 5 was not saved: \"poultry % of N as NH3\": text \"1.23456e-05\" does not fit in 10 characters");
    tarven::testing::grabWindow(window, "frmdefau-field-refused");
    type("Text8", "1.2346e-05", 0);
    QLineEdit* low = control<QLineEdit>(window, "Text3");
    low->selectAll();
    QTest::keyClick(low, Qt::Key_Delete);
    QTest::mouseClick(next, Qt::LeftButton);
    // The list was not cleared since the refusal above, so a count still at 1 means this press of
    // "Next" raised no message.
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(db.record(5).low, 0.0f) << "a blank box is 0";
    EXPECT_EQ(db.record(5).text2.str().substr(0, 10), "1.2346e-05");
    EXPECT_EQ(control<QLineEdit>(window, "Text1")->text(), " 6");
}

// A value box holds what single precision can hold: a number beyond it is
// refused, not stored as an infinity, and so is one it holds as 0; the
// neighbours of those bounds are stored as typed. Typed into the default
// value box of record 3 and saved with "Next".
TEST_F(FrmDefauTest, AValueBoxTakesOnlyWhatSinglePrecisionHolds) {
    QPushButton* next = control<QPushButton>(window, "Command1");
    constexpr const char* notanumber = "is not a number";
    constexpr const char* beyond = "is beyond single precision";
    constexpr const char* toosmall = "is too small for single precision, which holds it as 0";
    // The rows sit on both sides of each bound. 3.4e38 is just under the largest float and 3.5e38
    // is over it; 1e-40 is still held as a tiny nonzero float, while 1e-50 would become 0.
    // "0e-400" is a true zero and is taken. The stored value is not looked at in a row that has a
    // refusal.
    const struct {
        const char* text;
        float stored;      // what the record then holds, when taken
        const char* why;   // the refusal, or nullptr
    } cases[] = {
        {"0", 0.0f, nullptr},       {"-0", -0.0f, nullptr},     {"", 0.0f, nullptr},
        {"abc", 0, notanumber},     {"0.5", 0.5f, nullptr},     {"3.4e38", 3.4e38f, nullptr},
        {"3.5e38", 0, beyond},      {"1e39", 0, beyond},        {"-1e39", 0, beyond},
        {"1e-50", 0, toosmall},     {"-1e-50", 0, toosmall},    {"1e-40", 1e-40f, nullptr},
        {"1e-400", 0, toosmall},    {"-1e-400", 0, toosmall},   {"0e-400", 0.0f, nullptr},
        {"nan", 0, notanumber},     {"inf", 0, notanumber},     {"-inf", 0, notanumber},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.text + "\"");
        // The record is written anew for each row with a default of 7, a value no row stores, so a
        // 7 afterwards proves that nothing was written.
        ASSERT_TRUE(db.write(3, tarven::testing::paramrecord("parameter 3", 1, 7, 12, "m/s")));
        type("Text1", "9");
        type("Text1", "3");
        QLineEdit* box = control<QLineEdit>(window, "Text4");
        box->selectAll();
        // The box is emptied with a key because the row with the empty text types nothing, and the
        // old 7 would otherwise stay.
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, QString::fromLatin1(c.text));
        boxes.shown.clear();
        QTest::mouseClick(next, Qt::LeftButton);
        ASSERT_FALSE(window.isNull());
        if (c.why) {
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].text,
                      std::string("Record 3 was not saved: \"Default value\": text \"") + c.text + "\" " + c.why);
            EXPECT_EQ(db.record(3).defaultvalue, 7.0f) << "nothing written";
            EXPECT_EQ(control<QLineEdit>(window, "Text1")->text(), "3") << "the record stays on show";
            if (std::string_view(c.text) == "1e39") tarven::testing::grabWindow(window, "frmdefau-beyond-single");
        } else {
            EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
            const float held = db.record(3).defaultvalue;
            EXPECT_EQ(held, c.stored);
            // -0 and 0 compare equal, so the line above cannot tell them apart; the sign bit shows
            // that a typed "-0" keeps its sign.
            EXPECT_EQ(std::signbit(held), std::signbit(c.stored));
            EXPECT_EQ(control<QLineEdit>(window, "Text1")->text(), " 4") << "saved, and the next record shown";
        }
    }
}

} // namespace
} // namespace tarven::unitinput::ui
