// The window "Edit UNIFAC Code" as a user works it, over the shipped group
// data: opening it from the compound editing window's code button, tagging
// fragments in the list, typing counts, the buttons and the help key, and
// the sketches of the tagged fragments in the drawing area.
#include "compoundtools/ui/frmeditunifac.h"
#include "editorfixture.h"
#include "support/qtapp.h"
#include "support/windowtest.h"

#include "compoundtools/fragdraw.h"
#include "core/numtext.h"
#include "platform/qt/twips.h"
#include "unifac/groupdata.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cstdlib>

using namespace tarven;
using namespace tarven::compoundtools;
using tarven::compoundtools::ui::FrmEditUnifac;
using tarven::platform::twipsToPixels;
using tarven::testing::workcodeOf;

namespace {

// Toluene: five ACH (group 10, ":") and one ACCH3 (group 12, "<").
const std::string kToluene = workcodeOf("25:1<");

// The fixture keeps one compound under edit, toluene, and at most one window on it. The session,
// the slot array and the recording boxes come from EditorSession; the tests act through mouse and
// key events and read back both controls and boxes.
class EditorWindow : public tarven::testing::EditorSession {
protected:
    void SetUp() override {
        tarven::testing::testApplication();
        std::string error;
        // A fatal failure here makes gtest skip the test body. The compound and its code are
        // stored before a window opens, because the window takes its slots and counts from the
        // stored code on opening.
        ASSERT_TRUE(unifac::loadunifac(TARVEN_BUILD_DATA_DIR, session.databases.unifac, error)) << error;
        cur().name = fixedText("toluene", compoundfield::nameWidth);
        cur().mw = 92.14f;
        storeCode(kToluene);
    }
    // A test that closed its window leaves the QPointer null, and deleting null does nothing.
    void TearDown() override { delete window.data(); }

    FrmEditUnifac* open(const std::string& name = "toluene", const std::string& caption = "108-88-3") {
        FrmEditUnifac* w = FrmEditUnifac::open(window, session, fragslots, boxes, name, caption);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    template <class T>
    T* child(const char* name, int index = -1) {
        return tarven::testing::control<T>(window, name, index);
    }
    QListWidget* list() { return child<QListWidget>("List1"); }
    QLineEdit* count(int k) { return child<QLineEdit>("Text2", k); }
    QString slotName(int k) { return child<QLabel>("Label8", k)->text(); }
    void click(const char* name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    // A click on the list entry of a group, as the user makes it.
    void clickGroup(int group) {
        // The list starts at group 1, so group g stands in row g - 1. The scrolling must come
        // before visualItemRect: the rectangle is in viewport coordinates, and for a row out of
        // sight the click would land outside the viewport.
        QListWidgetItem* item = list()->item(group - 1);
        list()->scrollToItem(item);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(item).center());
    }
    void typeCount(int k, const QString& text) {
        // Selecting first makes the keys replace the old count; without it "2" typed into " 5"
        // would be added to it.
        count(k)->selectAll();
        QTest::keyClicks(count(k), text);
    }
    // Dark pixels in the drawing area around a point of the sketches (twips).
    int darkAround(double x, double y) {
        const QImage& img = window->picture()->image();
        x += FrmEditUnifac::sketchMargin();
        y += FrmEditUnifac::sketchMargin();
        int n = 0;
        // The probe is 35 x 41 pixels and reaches mostly to the right of the point. Pixels outside
        // the image are skipped, so a point near the edge gives a smaller count and no invalid
        // read.
        for (int dy = -20; dy <= 20; ++dy)
            for (int dx = -4; dx <= 30; ++dx) {
                const int px = twipsToPixels(x) + dx, py = twipsToPixels(y) + dy;
                if (img.rect().contains(px, py)) n += qGray(img.pixel(px, py)) < 100;
            }
        return n;
    }
    bool closed() {
        // deleteLater posts an event that processEvents does not deliver, so DeferredDelete is
        // sent by hand first. Once the window is destroyed the QPointer reads null; a window that
        // refused to close is still there and gives false.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        return window.isNull();
    }
    std::string entryText(int group) { return list()->item(group - 1)->text().toStdString(); }

    QPointer<FrmEditUnifac> window;
};

TEST_F(EditorWindow, OpensOnTheCompoundWithItsFragmentsSketched) {
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("108-88-3"));
    EXPECT_EQ(child<QLineEdit>("Text1")->text(), QStringLiteral("toluene"));
    ASSERT_EQ(list()->count(), 105);
    EXPECT_EQ(list()->item(0)->text().left(5), QStringLiteral("1.CH3"));
    EXPECT_EQ(list()->item(104)->text().left(8), QStringLiteral("105.ONO2"));
    EXPECT_EQ(list()->selectedItems().size(), 2);
    // Slots run in group order. The code "25:1<" says 2 slots, then 5 of ":" (58 - 48 = group 10),
    // then 1 of "<" (60 - 48 = group 12), which gives these two captions and the counts below.
    EXPECT_EQ(slotName(0).toStdString(), entryText(10));
    EXPECT_EQ(slotName(1).toStdString(), entryText(12));
    EXPECT_EQ(slotName(2), QString());
    // A count loaded from the code has a leading blank where a sign would stand; a typed count
    // stays as typed, as "6" does in the reopening test.
    EXPECT_EQ(count(0)->text(), QStringLiteral(" 5"));
    EXPECT_EQ(count(1)->text(), QStringLiteral(" 1"));
    EXPECT_FALSE(count(2)->isEnabled());
    EXPECT_EQ(child<QLabel>("Label5")->text(), QStringLiteral("MWt. Data base:  92.14"));
    EXPECT_TRUE(child<QLabel>("Label4")->text().startsWith(QStringLiteral("MWt. UNIFAC:  92.1")))
        << child<QLabel>("Label4")->text().toStdString();
    // Slot 1 (ring carbon "C" at 400,600) and slot 2 ("C" at 400,1900) are
    // sketched; slot 3's place stays empty.
    EXPECT_GT(darkAround(400, 600), 10);
    EXPECT_GT(darkAround(400, 1900), 10);
    // The three probes are 1300 twips apart (600, 1900, 3200), one per slot. An empty place must
    // give no dark pixel at all, so a stray line from a neighbour would fail here.
    EXPECT_EQ(darkAround(400, 3200), 0);
    tarven::testing::grabWindow(window, "frmeditUnifac");
}

TEST_F(EditorWindow, TaggingAFragmentGivesItAnEmptyBoxAndItsSketch) {
    open();
    clickGroup(1);
    // Group 1 comes before groups 10 and 12, so it takes the first slot and pushes the other two
    // one slot down; their counts must move with them.
    EXPECT_EQ(slotName(0).toStdString(), entryText(1));
    EXPECT_EQ(count(0)->text(), QString());
    EXPECT_EQ(count(1)->text(), QStringLiteral(" 5"));
    EXPECT_EQ(count(2)->text(), QStringLiteral(" 1"));
    EXPECT_TRUE(count(2)->isEnabled());
    EXPECT_GT(darkAround(400, 3200), 10);
    clickGroup(15);
    clickGroup(62);
    clickGroup(38);
    tarven::testing::grabWindow(window, "frmeditUnifac-tagged");
    for (int g : {15, 62, 38}) clickGroup(g);
    // Untagging it again: the counts go back with their fragments.
    clickGroup(1);
    EXPECT_EQ(count(0)->text(), QStringLiteral(" 5"));
    EXPECT_EQ(count(1)->text(), QStringLiteral(" 1"));
    EXPECT_EQ(darkAround(400, 3200), 0);
}

TEST_F(EditorWindow, OkStoresTheCodeIntoTheCompoundAndTheEditingWindow) {
    open();
    clickGroup(1);
    typeCount(0, "2");
    EXPECT_NE(child<QLabel>("Label4")->text(), QStringLiteral("MWt. UNIFAC:  92.1"));
    child<QLineEdit>("Text1")->selectAll();
    QTest::keyClicks(child<QLineEdit>("Text1"), "ethyl toluene");
    click("Command3");
    // The weight changed by more than 5 %: the question was asked and the
    // default answer kept the database weight.
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(cur().mw, 92.14f);
    // Slots: group 1 count 2, group 10 count 5, group 12 count 1.
    const std::string code = workcodeOf("3215:1<");
    EXPECT_EQ(storedCode(), code);
    EXPECT_EQ(cur().name, fixedText("ethyl toluene", 40));
    EXPECT_EQ(boxes.command6, (std::vector<std::string>{code}));
    EXPECT_EQ(boxes.text1, (std::vector<std::string>{"ethyl toluene"}));
    EXPECT_TRUE(closed());
}

TEST_F(EditorWindow, ARefusedCountKeepsTheWindowOpen) {
    open();
    typeCount(1, "-1");
    click("Command1");
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_NE(headless.messages.shown[0].text.find("negative"), std::string::npos);
    EXPECT_FALSE(closed());
    EXPECT_EQ(storedCode(), kToluene);
    EXPECT_TRUE(boxes.untouched());
}

TEST_F(EditorWindow, CancelAndTheFrameWriteNothing) {
    // The second round needs the first window destroyed, which closed() checks: a window still
    // there would be reused with its changed counts instead of loading the compound afresh.
    for (bool byFrame : {false, true}) {
        SCOPED_TRACE(byFrame ? "frame" : "Cancel");
        const compoundrec before = cur();
        open();
        clickGroup(2);
        typeCount(0, "7");
        if (byFrame) window->close();
        else click("Command2");
        EXPECT_TRUE(closed());
        EXPECT_EQ(cur(), before);
        EXPECT_TRUE(boxes.untouched());
    }
}

TEST_F(EditorWindow, OpeningAgainOnlySetsTheNameAndCaption) {
    FrmEditUnifac* first = open();
    typeCount(0, "6");
    FrmEditUnifac* second = open("methylbenzene", "");
    EXPECT_EQ(first, second);
    EXPECT_EQ(window->windowTitle(), QString());
    EXPECT_EQ(child<QLineEdit>("Text1")->text(), QStringLiteral("methylbenzene"));
    // The typed "6", without a leading blank, shows that the second call did not reload the code.
    // The new name has to reach the editor as well as the text box.
    EXPECT_EQ(count(0)->text(), QStringLiteral("6"));
    EXPECT_EQ(window->editor().text1, "methylbenzene");
}

TEST_F(EditorWindow, F1OpensTheHelpOfTheWindow) {
    open();
    QTest::keyClick(window, Qt::Key_F1);
    ASSERT_EQ(headless.help.requests.size(), 1u);
    EXPECT_EQ(headless.help.requests[0].context, 545);
    EXPECT_EQ(session.helpcontext, 545);
}

TEST_F(EditorWindow, NoControlIsCutOffOrOverlapsAnother) {
    open();
    const QWidget* client = window->picture()->parentWidget();
    QList<QWidget*> controls;
    // Direct children only: the inner parts of a control, such as the viewport of the list, lie
    // within their parent and would count as overlaps.
    for (QWidget* w : client->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) controls.push_back(w);
    for (QWidget* a : controls) {
        EXPECT_TRUE(client->rect().contains(a->geometry())) << a->objectName().toStdString();
        // Comparing the pointers takes each pair once and leaves out a control paired with itself.
        for (QWidget* b : controls)
            if (a < b) {
                EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                    << a->objectName().toStdString() << " and " << b->objectName().toStdString();
            }
        // A label's text fits its width.
        if (auto* l = qobject_cast<QLabel*>(a); l && !l->wordWrap()) {
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text().trimmed()), l->contentsRect().width())
                << l->objectName().toStdString();
        }
    }
    // Every list entry shows whole beside the scroll bar and in a slot caption.
    QLabel* caption = child<QLabel>("Label8", 0);
    // The names are padded with blanks, so the trimmed text is measured. It has to leave 4 pixels
    // of the viewport free, and the first slot caption is the measure for the captions.
    for (int i = 0; i < list()->count(); ++i) {
        const QString text = list()->item(i)->text().trimmed();
        EXPECT_LE(list()->fontMetrics().horizontalAdvance(text), list()->viewport()->width() - 4) << text.toStdString();
        EXPECT_LE(caption->fontMetrics().horizontalAdvance(text), caption->contentsRect().width()) << text.toStdString();
    }
    // The caution fits in its box.
    auto* caution = child<QLabel>("Label7");
    EXPECT_LE(caution->heightForWidth(caution->width()), caution->height());
}

// Every fragment's sketch in each slot, eleven at a time, as the drawing area
// shows it: something is drawn at every place. With TARVEN_GRAB_DIR set the
// pages are saved for a person to look at.
TEST(FragmentPictures, EveryFragmentIsSketchedAtItsPlace) {
    tarven::testing::testApplication();
    const double margin = FrmEditUnifac::sketchMargin();
    const double width = kPictureWidth + 2 * margin;
    QImage image(twipsToPixels(width), twipsToPixels(kPictureHeight), QImage::Format_RGB32);
    platform::QtImageCanvas canvas(&image, 1.0 / platform::twipsPerPixel);
    canvas.setExtent(width, kPictureHeight);
    // With 105 listed groups and 11 slots the pages start at 1, 12, 23 and so on to 100; the tenth
    // holds the six groups 100 to 105, which is why the inner loop also stops at kListedGroups.
    for (int first = 1; first <= kListedGroups; first += kSketchSlots) {
        std::vector<std::int16_t> groups;
        for (int g = first; g < first + kSketchSlots && g <= kListedGroups; ++g) groups.push_back(static_cast<std::int16_t>(g));
        drawfragments(canvas, groups, {margin, margin});
        for (std::size_t i = 0; i < groups.size(); ++i) {
            // fragmentplace counts slots from 1 and leaves the margin out, so it is added here to
            // match the offset given to drawfragments.
            SketchPoint at = fragmentplace(static_cast<int>(i + 1), groups[i]);
            at.x += margin;
            at.y += margin;
            int dark = 0;
            for (int dy = -30; dy <= 20; ++dy)
                for (int dx = -25; dx <= 25; ++dx)
                    dark += qGray(image.pixel(twipsToPixels(at.x) + dx, twipsToPixels(at.y) + dy)) < 100;
            EXPECT_GT(dark, 10) << "group " << groups[i];
        }
        // getenv gives null when the variable is not set, and nothing is saved then. The files are
        // numbered by the first group of the page, so fragments-12 holds groups 12 to 22.
        if (const char* folder = std::getenv("TARVEN_GRAB_DIR"))
            image.save(QString::fromLocal8Bit(folder) + QStringLiteral("/fragments-%1.png").arg(first));
    }
}

} // namespace
