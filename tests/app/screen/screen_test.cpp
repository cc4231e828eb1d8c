// The main window on a 1280 x 1024 screen at 96 dots per inch, as a user
// would see it: centred, large enough, and every caption whole.
#include "../farmexample.h"
#include "app/ui/frmcolls.h"
#include "platform/headless.h"
#include "platform/qt/qtprinter.h"
#include "reports/summaries/systemsums.h"
#include "reports/summaries/ui/windowreporthost.h"
#include "session/startup.h"
#include "support/tempdir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tarven::app {
namespace {

// The one application of this program, on an offscreen screen of the size
// asked for.
QApplication& screenApplication() {
    // Both statics are set up once, at the first call. The folder comes first because the lambda
    // writes the screen's description into it, and the lambda can use it without a capture because
    // it is static.
    static tarven::testing::TempDir folder;
    static QApplication* app = [] {
        const std::string config = folder.path() + "screen.json";
        QFile f(QString::fromStdString(config));
        if (f.open(QIODevice::WriteOnly))
            f.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1280, "height": 1024,)"
                    R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        f.close();
        // Qt picks its platform plugin while the QApplication is constructed, so the variable has
        // to be set, and the file written and closed, before the line that makes it.
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QByteArray::fromStdString(config));
        // QApplication keeps references to argc and argv for its whole life, so they are static
        // rather than locals of the lambda. The name is a writable array because argv takes char*.
        static int argc = 1;
        static char name[] = "tarven_screen_tests";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

// The caption of a button or label laid out as the control lays it out; the
// text that does not fit is named.
std::string cutCaption(QWidget* w) {
    const QFontMetrics fm(w->font());
    QString text;
    QRect room;
    int flags = 0;
    // A button's room comes from the window's own captionRect, a label's from its contents
    // rectangle less its indent.
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        text = b->text();
        room = frmcolls::captionRect(b);
        flags = Qt::AlignCenter | Qt::TextWordWrap;
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        // Trailing blanks show nothing: they may run off the edge.
        text = QString(l->text()).remove(QRegularExpression(" +$"));
        room = l->contentsRect();
        // An unset indent is -1, so only a positive one narrows the room. It moves the left edge
        // alone: a label 100 pixels wide with an indent of 4 keeps 96 for its text.
        if ((l->alignment() & Qt::AlignLeft) && l->indent() > 0) room.setLeft(room.left() + l->indent());
        flags = static_cast<int>(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
    } else {
        // An empty result means nothing is cut, so callers can pass any widget, whether or not it
        // bears a caption.
        return {};
    }
    if (text.trimmed().isEmpty()) return {};
    // The text is laid out in the room with the control's alignment and wrapping, and the
    // rectangle returned may be larger than the room. A caption wrapped to 34 pixels of height in
    // a room of 20 is therefore not contained, and neither is a single word wider than the room.
    const QRect need = fm.boundingRect(room, flags, text);
    if (room.contains(need)) return {};
    return w->objectName().toStdString() + " \"" + text.toStdString() + "\" needs " + std::to_string(need.width()) +
           " x " + std::to_string(need.height()) + " in " + std::to_string(room.width()) + " x " +
           std::to_string(room.height());
}

// Each test gets a session and a main window of its own on the one shared application. SetUp
// starts the session before building the window on it, and the tests then call load() themselves,
// so that they can fill the project before or after. Members are destroyed in reverse order, so
// the window goes before the session it refers to, and the session before the platform it was made
// with.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No widget can be made before the application exists.
        screenApplication();
        const auto failure = startup(session->databases, std::string(TARVEN_BINARY_DIR) + "/bin/", session->calc.curcompound,
                                     session->platform);
        // A fatal failure here leaves the window null, and gtest then skips the test's body, so
        // the tests can use the window without checking it.
        ASSERT_FALSE(failure) << failure->message;
        window = std::make_unique<frmcolls>(*session);
    }
    platform::HeadlessPlatform headless;
    std::unique_ptr<Session> session = std::make_unique<Session>(headless.platform());
    std::unique_ptr<frmcolls> window;
};

TEST_F(ScreenTest, TheWindowOpensCentredCoveringMostOfTheScreen) {
    QScreen* screen = QGuiApplication::primaryScreen();
    // Shows that the screen's description was taken up; on a screen of another size the
    // measurements below would mean nothing.
    ASSERT_EQ(screen->geometry().size(), QSize(1280, 1024));
    window->load();
    QApplication::processEvents();
    const QRect avail = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    EXPECT_TRUE(avail.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    // Two pixels of play allow for rounding, as QRect::center() halves whole numbers.
    EXPECT_NEAR(frame.center().x(), avail.center().x(), 2);
    EXPECT_NEAR(frame.center().y(), avail.center().y(), 2);
    // One direction is enough. With the whole screen available the limits are 1024 pixels of width
    // or 819.2 of height, so a frame of 900 x 820 passes by its height.
    EXPECT_TRUE(frame.width() >= 0.8 * avail.width() || frame.height() >= 0.8 * avail.height())
        << frame.width() << "x" << frame.height();
    // The result of save() is not looked at: a picture that cannot be written fails no test.
    window->grab().save(QString::fromLatin1(TARVEN_BINARY_DIR) + "/main-window-1280.png");
}

TEST_F(ScreenTest, NoVisibleCaptionIsCut) {
    // Looks only at what is visible at the moment of the call, so it is called again after each
    // step that opens something. All cut captions are gathered first, so that one failure names
    // them all.
    auto check = [&](const char* when) {
        QApplication::processEvents();
        std::vector<std::string> cut;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisible()) continue;
            const std::string c = cutCaption(w);
            if (!c.empty()) cut.push_back(c);
        }
        EXPECT_TRUE(cut.empty()) << when << ": " << ::testing::PrintToString(cut);
    };
    window->load();
    check("after load");
    // The sheet cleared and shown, with a labelled tab, and the map settings open.
    session->project.sysdesc.sheettitle[2] = "Main plant|Aeration basins";
    window->sheet().clearscr();
    // The index counts from 0 and the sheets from 1: 1 picks sheet 2, whose title was set above.
    window->sheet().Label6Click(1);
    QTest::mousePress(window->findChild<QLabel*>(QStringLiteral("Label6")), Qt::RightButton);
    check("on sheet 2 with its settings open");

    // Every unit type's name fits the active-type caption.
    auto* label5 = window->findChild<QLabel*>(QStringLiteral("Label5"));
    ASSERT_TRUE(label5);
    for (const std::string& name : session->window.unittypes) {
        label5->setText(QString::fromStdString(name));
        // Comparing with the empty string makes a failure print which name is cut and by how much.
        EXPECT_EQ(cutCaption(label5), "");
    }

    // The unit pop-up of unit 400 open, and the prompts of the highest
    // numbers on the bottom row and beside the canvas.
    Project& p = session->project;
    // Writes a unit's record directly, on sheet 2 and with itself as its end unit. The casts limit
    // a type to 255 and a coordinate to 32767.
    auto place = [&](int n, int type, int xs, int ys, int xe, int ye) {
        unitrec& u = p.units[static_cast<std::size_t>(n)];
        u.type = static_cast<std::uint8_t>(type);
        u.sheet = 2;
        u.xstart = static_cast<std::int16_t>(xs);
        u.ystart = static_cast<std::int16_t>(ys);
        u.xend = static_cast<std::int16_t>(xe);
        u.yend = static_cast<std::int16_t>(ye);
        u.endunit = static_cast<std::int16_t>(n);
    };
    place(400, 3, 2000, 2000, 4000, 2000);
    place(399, 49, 2000, 2000, 5000, 3500);
    p.unitcount = 400;
    // The records were changed without the window's knowledge, so the sheet is picked again before
    // the pointer goes to its units.
    window->sheet().Label6Click(1);
    QWidget* canvas = window->canvas();
    auto pointAt = [&](double x, double y) { return QPoint(window->scale().px(x), window->scale().px(y)); };
    // Sends a move with no button held straight to the canvas. sendEvent returns only after the
    // event is handled, so each move has taken effect before the next one.
    auto moveTo = [&](double x, double y) {
        const QPointF at = pointAt(x, y);
        QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(canvas, &move);
    };
    // The two points are the ends of units 400 and 399 as placed above; the click that follows is
    // on the start they share.
    moveTo(4000, 2000);
    moveTo(5000, 3500);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, pointAt(2000, 2000));
    auto* frame1 = window->findChild<QWidget*>(QStringLiteral("Frame1"));
    // Without this, the caption check would pass on a pop-up that never opened, since hidden
    // controls are skipped.
    ASSERT_TRUE(frame1 && frame1->isVisible());
    check("with the pop-up of unit 400 open");
    // The number prompt of the diversions.
    moveTo(4000, 2000);
    // Several buttons may share this name and are told apart by their "index" property. A button
    // without the property would count as 0 too, as toInt() of an invalid QVariant is 0.
    for (QPushButton* b : window->findChildren<QPushButton*>(QStringLiteral("Command8")))
        if (b->property("index").toInt() == 0) QTest::mouseClick(b, Qt::LeftButton);
    auto* label7 = window->findChild<QWidget*>(QStringLiteral("Label7"));
    ASSERT_TRUE(label7 && label7->isVisible());
    check("with the number prompt open");
    window->grab().save(QString::fromLatin1(TARVEN_BINARY_DIR) + "/main-window-1280-popup.png");
}

TEST_F(ScreenTest, TheActiveTypeIconStandsInItsBoxAfterLoad) {
    window->load();
    auto* label5 = window->findChild<QLabel*>(QStringLiteral("Label5"));
    ASSERT_TRUE(label5);
    EXPECT_EQ(label5->text().toStdString(), unittypename(session->window.unittypes, session->databases.params, 3));
    const QWidget* shape1 = window->findChild<QWidget*>(QStringLiteral("Shape1"));
    ASSERT_TRUE(shape1);
    const QImage& img = window->canvas()->image();
    int ink = 0;
    // Leaves out two pixels along each side, so that an outline on the box's edge does not count
    // as ink. A box of 40 x 30 is searched over 36 x 26 pixels. The widget's position is used
    // directly as the position in the canvas's image.
    for (int y = shape1->y() + 2; y < shape1->y() + shape1->height() - 2; ++y)
        for (int x = shape1->x() + 2; x < shape1->x() + shape1->width() - 2; ++x) ink += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(ink, 20);
}

// A small network on sheet 1, for review (not asserted): build/sheet-1280.png.
TEST_F(ScreenTest, ASmallNetworkForReview) {
    // The entries become units 1 to 6 in order, and end is a unit number in that count: the first
    // entry ends at unit 2, and its end point (2200, 1500) is where the second starts.
    struct U {
        int type, xs, ys, xe, ye, end, waste;
    } units[] = {{3, 800, 1500, 2200, 1500, 2, 1}, {12, 2200, 1500, 3800, 2600, 3, 0}, {25, 3800, 2600, 5600, 2600, 4, 2},
                 {16, 2600, 1500, 4200, 800, 4, 0}, {46, 5600, 2600, 6800, 3400, 5, 0}, {57, 1500, 4200, 0, 0, 6, 0}};
    int n = 0;
    for (const U& d : units) {
        // Counting up before use leaves record 0 alone and makes n the unit count after the loop.
        unitrec& u = session->project.units[static_cast<std::size_t>(++n)];
        u.type = static_cast<std::uint8_t>(d.type);
        u.sheet = 1;
        u.xstart = static_cast<std::int16_t>(d.xs), u.ystart = static_cast<std::int16_t>(d.ys);
        u.xend = static_cast<std::int16_t>(d.xe), u.yend = static_cast<std::int16_t>(d.ye);
        u.endunit = static_cast<std::int16_t>(d.end);
        u.waste = static_cast<std::int16_t>(d.waste);
    }
    session->project.units[6].cmr = 250;
    session->project.units[6].leng = 1200;
    session->project.unitcount = static_cast<std::int16_t>(n);
    session->window.shownumbers = 1;
    session->project.sysdesc.sheettitle[1] = "Inlet works and aeration|Aeration";
    window->load();
    window->sheet().Label6Click(0);
    QApplication::processEvents();
    window->grab().save(QString::fromLatin1(TARVEN_BINARY_DIR) + "/sheet-1280.png");
    SUCCEED();
}

} // namespace
} // namespace tarven::app

namespace tarven::app {
namespace {

// Every visible control of the window whose caption is cut, named.
std::vector<std::string> cutCaptions(QWidget* window) {
    // Shows and layouts still waiting in the event queue are carried out first, or the rectangles
    // measured could be out of date. The window passed in is not itself among its children, so
    // only what lies in it is examined.
    QApplication::processEvents();
    std::vector<std::string> cut;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        const std::string c = cutCaption(w);
        if (!c.empty()) cut.push_back(c);
    }
    return cut;
}

TEST_F(ScreenTest, TheRangeDialogsCaptionsAreWhole) {
    window->load();
    window->sheet().clearscr();
    window->sheet().Label6Click(0);
    for (const char* item : {"cmdaddline", "cmdcopyset", "cmddeleteline", "cmdeditunitline", "cmdglobbuttons"}) {
        auto* a = window->findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_TRUE(a) << item;
        a->trigger();
        auto* frame = window->findChild<QWidget*>(QStringLiteral("Frame2"));
        ASSERT_TRUE(frame && frame->isVisible()) << item;
        // The message after the macro is evaluated only on failure, so the second search costs
        // nothing when all captions fit.
        EXPECT_TRUE(cutCaptions(window.get()).empty()) << item << ": " << ::testing::PrintToString(cutCaptions(window.get()));
        if (std::string_view(item) == "cmdglobbuttons") {
            // The type-name caption of the third field.
            auto* text6 = window->findChild<QLineEdit*>(QStringLiteral("Text6"));
            // Replaces the field's last character by 9, so that 15 becomes 19 and an empty field
            // 9. Keys are sent rather than the text set, so that the field reacts as it does to
            // typing.
            QTest::keyClick(text6, Qt::Key_End);
            QTest::keyClick(text6, Qt::Key_Backspace);
            QTest::keyClicks(text6, "9");
            EXPECT_TRUE(cutCaptions(window.get()).empty()) << ::testing::PrintToString(cutCaptions(window.get()));
        }
    }
    window->grab().save(QString::fromLatin1(TARVEN_BINARY_DIR) + "/main-window-range-dialog.png");
}

TEST_F(ScreenTest, TheInputValuesReadoutShowsWholeRows) {
    window->load();
    window->sheet().clearscr();
    unitrec& u = session->project.units[1];
    u.type = 30;
    u.sheet = 1;
    u.name = "aeration basin 1";
    u.xstart = 3000, u.ystart = 3000, u.xend = 4500, u.yend = 3000;
    u.endunit = 1;
    u.leng = 1234.5f;
    session->project.unitcount = 1;
    window->sheet().Label6Click(0);
    session->window.displaymode = 18;
    auto* canvas = window->findChild<QWidget*>(QStringLiteral("Picture1"));
    auto* label1 = window->findChild<QLabel*>(QStringLiteral("Label1"));
    const platform::TwipScale& k = window->scale();
    // The point lies 50 sheet units right of and below the start of unit 1, whose line runs level
    // from (3000, 3000) to (4500, 3000).
    QTest::mouseMove(canvas, QPoint(k.px(3050), k.px(3050)));
    QApplication::processEvents();
    ASSERT_TRUE(label1->isVisible());
    // Five line breaks mean at least six rows, so a short message in the label would not pass for
    // the readout.
    EXPECT_GE(label1->text().count(QLatin1Char('\n')), 5);
    EXPECT_EQ(label1->font().family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(cutCaption(label1), "");
    window->grab().save(QString::fromLatin1(TARVEN_BINARY_DIR) + "/main-window-input-values.png");
}


// The receptor report of the farm example, opened by "View" in the
// receptor's pop-up, and the comment box of a unit, opened by "Comments":
// each at its default size with every caption whole.
TEST_F(ScreenTest, TheReceptorReportAndTheCommentBoxShowWholeCaptions) {
    platform::QtPrinter printer;
    reports::EngineSums sums{session->compoundsums};
    window->load();
    window->addReports(printer, &sums);
    window->sheet().clearscr();
    ASSERT_TRUE(importfarm(*session));
    window->sheet().Label6Click(0);
    QWidget* canvas = window->canvas();
    const platform::TwipScale& k = window->scale();
    // Searches only below the given parent, so that buttons of the same name elsewhere in the
    // window are not pressed.
    auto pressIn = [&](QWidget* parent, const char* name, int index) {
        for (QPushButton* b : parent->findChildren<QPushButton*>(QString::fromLatin1(name)))
            if (b->property("index").toInt() == index) QTest::mouseClick(b, Qt::LeftButton);
    };
    auto* frame1 = window->findChild<QWidget*>(QStringLiteral("Frame1"));
    const unitrec& receptor = session->project.units[5];
    // Makes sure that unit 5 of the imported farm is of the type expected before its start point
    // is clicked.
    ASSERT_EQ(receptor.type, 57);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(k.px(receptor.xstart), k.px(receptor.ystart)));
    ASSERT_TRUE(frame1 && frame1->isVisible());
    EXPECT_TRUE(cutCaptions(window.get()).empty()) << ::testing::PrintToString(cutCaptions(window.get()));
    pressIn(frame1, "Command10", 0);
    // The report is a window of its own to this test: its captions are checked and its picture
    // taken from it, not from the main window.
    QWidget* report = window->reportHost()->reportwindow();
    ASSERT_TRUE(report && report->isVisible());
    EXPECT_TRUE(cutCaptions(report).empty()) << ::testing::PrintToString(cutCaptions(report));
    report->grab().save(QString::fromLatin1(TARVEN_BINARY_DIR) + "/receptor-report.png");
    // Removes the report before the next click; the pointer must not be used after this.
    delete report;

    const unitrec& barn = session->project.units[1];
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(k.px(barn.xstart), k.px(barn.ystart)));
    // The same Frame1 serves both units, so the pointer found earlier is used again, now for the
    // pop-up of unit 1.
    ASSERT_TRUE(frame1->isVisible());
    pressIn(frame1, "Command10", 1);
    QWidget* box = window->findChild<QWidget*>(QStringLiteral("RichTextBox1"));
    ASSERT_TRUE(box && box->isVisible());
    EXPECT_TRUE(cutCaptions(window.get()).empty()) << ::testing::PrintToString(cutCaptions(window.get()));
    window->grab().save(QString::fromLatin1(TARVEN_BINARY_DIR) + "/main-window-comment-box.png");
}

} // namespace
} // namespace tarven::app
