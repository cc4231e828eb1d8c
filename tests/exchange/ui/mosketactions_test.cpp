// The predecessor import's File menu items: both share the run's log.
#include "exchange/ui/mosketactions.h"

#include "../../session/sessionfixture.h"
#include "support/qtapp.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace tarven::exchange::ui {
namespace {

class MosketMenus : public ::tarven::testing::SessionTest {
protected:
    QAction* action(const char* name) {
        for (QAction* a : file.actions())
            if (a->objectName() == QLatin1String(name)) return a;
        ADD_FAILURE() << name << " not found";
        return nullptr;
    }
    // Members initialise in declaration order, so this must stay above parent and file: Qt needs
    // its application before the first QWidget, and the comma expression then yields true.
    bool app_ = (::tarven::testing::testApplication(), true);
    QWidget parent;
    QMenu file;
    int sheet1 = 0;
};

TEST_F(MosketMenus, LogItemStartsTheLogThatTheImportItemThenAlsoUses) {
    // The main window's menu holds the log item already.
    file.addAction(QStringLiteral("Process MOSKET file to tab text"))->setObjectName("cmdprocessmoskettab");
    // The log item added above has no handler yet; this call must connect that same item, since
    // action() returns the first match and its trigger has to raise sheet1 to 2.
    addmosketactions(file, *s, [this] { ++sheet1; }, &parent);
    EXPECT_EQ(action("cmdmosketimp")->text(), "Import MOSKET file");
    d.write("work/MOSKET inputs.txt", "older\r\n");
    action("cmdmosketimp")->trigger();
    EXPECT_EQ(sheet1, 1);
    EXPECT_EQ(::tarven::testing::readFile(work(mosketLogName)), "older\r\n") << "the log is off";
    // Starting the log empties the file, so "older" disappears here, whereas the import alone left
    // it untouched.
    action("cmdprocessmoskettab")->trigger();
    EXPECT_EQ(sheet1, 2);
    EXPECT_EQ(::tarven::testing::readFile(work(mosketLogName)), "");
    // One file prompt for each of the two triggers.
    EXPECT_EQ(headless.files.asked.size(), 2u);
}

} // namespace
} // namespace tarven::exchange::ui
