// The report window: shows the report buffer one page at a time with its
// heading lines, pages up and down (buttons and the Page Up / Page Down keys),
// finds a text on earlier or later pages and marks it, prints the whole
// report, writes it as a text file or a tab-separated file, opens the report's
// help topic and sets the printer font of reports.
//
// The window is modeless and lives from its first showing until Exit or its
// close box; showReport() shows a newer report in the loaded window instead of
// loading a new one. Exit empties the report buffer; any close sets the report's help
// context back to 0.
#pragma once

// The meta-object compiler does not read C++20 concepts; it needs none of
// these declarations.
#ifndef Q_MOC_RUN
#include "core/report.h"
#include "core/reportoutput.h"
#include "platform/platform.h"
#include "platform/printer.h"
#endif

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tarven::ui {

class ReportPage;

class FrmDisplay : public QWidget {
    Q_OBJECT
public:
    // What the window works on; the caller owns all of it and keeps it alive
    // while the window is loaded.
    struct Context {
        Report& report;
        platform::Platform& platform;
        platform::Printer& printer;
        ReportPrintSettings& settings; // reportfont and reportfontsize
        // What the window looks up each time it uses it, never once for its
        // whole life: the window outlives projects (it is made once, at its
        // first showing), and it keeps no reference into the records of the
        // calculation, which a project load once replaced and so freed, nor
        // a copy of the folder settings, which the user may change.
        // The help context of the report shown (the calculation state's
        // parmlist element 885): above 0 it is the report's own topic. The
        // window sets it to 0 when it closes.
        std::function<double&()> reportHelpContext;
        std::function<std::string()> datafolder;    // where the help file is, ending with "/"
        std::function<std::string()> initialFolder; // where the save dialogs start
    };

    // Shows the report in the buffer at its page 1: loads the window at its
    // first showing, else draws the page again and brings the window forward.
    static FrmDisplay* showReport(QPointer<FrmDisplay>& window, const Context& context, QWidget* parent = nullptr);

    explicit FrmDisplay(const Context& context, QWidget* parent = nullptr);
    ~FrmDisplay() override;

    // Draws page currentpage() from the buffer as it is now.
    void printpage();

    long currentpage() const { return currentpage_; }
    long pagecount() const { return pagecount_; }
    // The lines drawn on the page now, with the marked occurrences.
    const std::vector<DrawnLine>& drawnLines() const { return drawn_; }

public slots:
    void pageUp();
    void pageDown();
    void findPrevious();
    void findNext();
    void print();
    void writeTextFile();
    void writeTabSeparatedFile();
    void help();
    void exitWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void load();
    void fillLists();
    void placeOverOwner();
    void fitWidestLine(); // widens the window, within the screen, to the widest line
    void fontSizeChosen(int row);
    void fontNameChosen(int row);
    // The note under the font lists: the families the page text is shown and
    // printed in, and which asked family the machine does not have.
    void showFontNote();
    void printWithinPages(); // printpage, the page first brought within the report's pages
    bool pageKey(QKeyEvent* event); // the Page Up / Page Down keys; true when acted on
    std::string searchText() const;
    void placeControls();
    // The report's help context as the context finds it now (a stand-in of
    // the window's own when the context gives none).
    double& helpContext();

    Context ctx_;
    long currentpage_ = 1;
    long pagecount_ = 0;
    long printHeadings_ = 0; // H as the last print found it
    std::string askedFamily_; // the printer family last asked for (the report font at first)
    std::vector<DrawnLine> drawn_;
    double ownHelpContext_ = 0;

    ReportPage* page_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* command3_ = nullptr;
    QLabel* label1_ = nullptr;
    QPushButton* command4_ = nullptr;
    QPushButton* command5_ = nullptr;
    QPushButton* command6_ = nullptr;
    QPushButton* command9_ = nullptr;
    QListWidget* list2_ = nullptr;
    QListWidget* list1_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QLabel* label2_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QPushButton* command7_ = nullptr;
    QPushButton* command8_ = nullptr;
    QGroupBox* frame1_ = nullptr;
    QRadioButton* option1_ = nullptr;
    QRadioButton* option2_ = nullptr;
    QLabel* fontNote_ = nullptr;
};

} // namespace tarven::ui
