/*
 * Both commands walk the sheets in number order, skip those without units and have the drawing
 * code put each remaining one on paper or on the canvas. Printing lays the drawing, titles and a
 * paged unit table directly on the printer, while saving makes each sheet current and copies the
 * canvas to a file. They share the window state that the drawing code reads, so a guard object
 * holds the former settings, and each command draws the sheet shown before once more when its work
 * is over.
 */
#include "sheet/printing.h"

#include "core/columnline.h"
#include "core/numtext.h"
#include "core/paramdb.h"
#include "core/textutil.h"
#include "platform/clock.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace tarven::sheet {

namespace {

// The units of sheet n, in number order.
std::vector<int> unitsOn(const Project& p, int n) {
    // Unit numbers start at 1, and an entry of type 0 counts as empty. The count is capped at
    // maxUnits so that the index stays inside the table.
    std::vector<int> list;
    const int last = std::min<int>(p.unitcount, maxUnits);
    for (int i = 1; i <= last; ++i) {
        const unitrec& u = p.units[static_cast<std::size_t>(i)];
        if (u.type != 0 && u.sheet == n) list.push_back(i);
    }
    return list;
}

// What the commands change of the display, put back at their end.
class DisplayKept {
public:
    // The destructor puts the settings back on every way out, early returns included. The sheet
    // number is only remembered: drawing that sheet again is left to the command.
    explicit DisplayKept(Session& s)
        : w_(s.window), shownumbers_(s.window.shownumbers), sheet_(s.window.currentsheet) {}
    ~DisplayKept() {
        w_.toprinter = 0;
        w_.shownumbers = shownumbers_;
    }
    int sheet() const { return sheet_; }

private:
    MainWindowState& w_;
    std::int16_t shownumbers_;
    std::int16_t sheet_;
};

// Sheets count from 1 but Label6Click takes an index from 0, so sheet 3 becomes index 2. A number
// outside the range goes to the nearest sheet.
void redraw(Sheet& sheet, int n) { sheet.Label6Click(std::clamp(n, 1, sheetCount) - 1); }

} // namespace

bool cmdflowsheet(Session& s, Sheet& sheet, SheetDrawing& drawing) {
    platform::Printer* printer = drawing.printer;
    MainWindowState& w = s.window;
    bool printed = false;
    const int shown = w.currentsheet;
    {
        // This block ends before the redraw below, so the printer flag is already cleared when the
        // canvas is drawn.
        const DisplayKept kept(s);
        if (!printer) {
            s.platform.messages.inform("printer error");
        } else {
            platform::Printer& P = *printer;
            printed = platform::printJob(P, s.platform.messages, [&] {
                w.shownumbers = 1;
                P.setMonochrome(true);
                const double W = drawing.canvas().width();
                // With W = 8500 the page is 10200 wide and 11000 high, and its top left corner
                // lies at (-850, -425).
                P.setScale(1.2 * W, W * 11 / 8.5, -0.1 * W, -0.05 * W);
                w.toprinter = 1;
                // The time is read once, so every page of the document bears the same stamp.
                const platform::DateTime now = s.platform.clock.now();
                const std::string stamp = "  " + platform::timetext(now) + "  " + platform::datetext(now);
                for (int n = 1; n <= sheetCount; ++n) {
                    const double h = P.textHeight("TEST");
                    const std::vector<int> members = unitsOn(s.project, n);
                    if (members.empty()) continue;
                    double y = 0;
                    // The head of each page: the drawing, the titles and the
                    // column head, with the table's first row below it.
                    auto head = [&] {
                        // Every page repeats the drawing of the whole sheet, even when its table
                        // holds only some of the units.
                        for (int i : members) drawing.showxline(i);
                        const double col = P.columnWidth();
                        P.text(0, 0, s.project.sysdesc.maintitle.str() + stamp);
                        P.text(0, h, s.project.sysdesc.sheettitle[static_cast<std::size_t>(n)].str());
                        y = 0.55 * 1.2 * W;
                        P.text(0, y, "No.");
                        P.text(7 * col, y, "Name            Type");
                        P.text(57 * col, y, "flow (l/s)");
                        y += 1.2 * h;
                    };
                    head();
                    int row = 1;
                    for (int i : members) {
                        // A page is begun only for a row to stand on it.
                        if (row > flowsheetRowsPerPage) {
                            // A sheet of 45 units takes three pages with 20, 20 and 5 rows;
                            // exactly 20 units stay on one page.
                            P.newPage();
                            head();
                            row = 1;
                        }
                        const unitrec& u = s.project.units[static_cast<std::size_t>(i)];
                        const double col = P.columnWidth();
                        P.setPosition(0, y);
                        P.text(0, y, numtext(i));
                        P.text(5 * col, y,
                               std::string(trimright(u.name.str())) + "  " +
                                   unittypename(w.unittypes, s.databases.params, u.type));
                        P.text(59 * col, y, maskfigure(u.wflow, "###.###"));
                        y += 1.2 * h;
                        ++row;
                    }
                    // The next sheet with units starts on a page of its own.
                    P.newPage();
                }
                P.endDoc();
            });
        }
    }
    // The printer flag and the numbers are back: the sheet shown before is
    // drawn again, without what the icons wrote on the canvas meanwhile.
    redraw(sheet, shown);
    return printed;
}

std::string picturefile(const std::string& chosen, int n) {
    // "saveset.bmp" and sheet 3 give "saveset3.bmp". A name shorter than four characters leaves
    // only the digit and extension. The digit is a single character, so n must stay below 10.
    const std::string stem = chosen.size() >= 4 ? chosen.substr(0, chosen.size() - 4) : std::string();
    return stem + static_cast<char>('0' + n) + ".bmp";
}

bool cmdsavegraph(Session& s, Sheet& sheet, SheetDrawing& drawing) {
    const DisplayKept kept(s);
    const std::string failed = "There was an error in saving the files. ";
    platform::FileDialogRequest request;
    request.save = true;
    request.defaultExtension = "bmp";
    request.filter = "Data set files (*.bmp)|*.bmp";
    request.initialName = "saveset.bmp";
    request.title = "Save graphics as a file";
    std::optional<std::string> chosen = s.platform.files.choose(request);
    if (!chosen) {
        s.platform.messages.inform(failed + "Cancel was selected.");
        return false;
    }
    std::string N = *chosen;
    if (N.find('*') != std::string::npos) return false;
    // picturefile cuts four characters off the name, so a bare "plan" needs its ".bmp" first to
    // become "plan1.bmp" with its stem whole.
    if (std::filesystem::path(N).extension().empty()) N += ".bmp";
    const bool go = s.platform.messages.show(platform::MessageRequest{
                        "You may save the image of the sheets in the files " + N +
                            "?.bmp if you continue.  This graphics file may be edited and/or imported into word "
                            "processing programs",
                        "Save Picture", platform::Buttons::OkCancel, platform::Answer::Cancel,
                        platform::Icon::Question}) == platform::Answer::Ok;
    if (!go) return false;
    bool ok = true;
    bool drew = false;
    // The first file that cannot be written ends the loop; pictures saved before it stay on disk.
    for (int n = 1; n <= sheetCount && ok; ++n) {
        if (unitsOn(s.project, n).empty()) continue;
        // The sheet must be on the canvas before saveBitmap, which saves what the canvas holds.
        sheet.Label6Click(n - 1);
        drew = true;
        const std::string file = picturefile(N, n);
        if (!drawing.canvas().saveBitmap(file)) {
            s.platform.messages.inform(failed + "The file " + file + " could not be written.");
            ok = false;
        }
    }
    if (drew) redraw(sheet, kept.sheet());
    // When no sheet holds units, nothing is drawn or written and the result is still true.
    return ok;
}

} // namespace tarven::sheet
