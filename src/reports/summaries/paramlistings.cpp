/*
 * Writes three reports line by line into the session's report: the default parameter records,
 * empty unit forms, and forms holding the project's values. The forms don't hard-code their
 * fields: a list record's first text names, by position, the parameter record behind each row, and
 * that record supplies the caption. The filled forms also copy each unit into the shared
 * calc.workunit, from which the engine's text builders make the values. Each report runs from
 * countedopening through its lines to the closing of its pages, and only then asks the host to
 * show it.
 */
#include "reports/summaries/paramlistings.h"

#include "core/columnline.h"
#include "core/defaults.h"
#include "core/fixedrec.h"
#include "core/numtext.h"
#include "engine/unitparms.h"
#include "livestock/datarecords.h"
#include "reports/summaries/listingframe.h"
#include "session/session.h"

#include <string>
#include <vector>

namespace tarven::reports {

using namespace listing;

namespace {

constexpr const char* kUnderscores = "_______________";
constexpr long kBlankFormWidth = 130;
constexpr long kDescriptionWidth = 80;

// Cuts trailing spaces only, so a padded "new data   " compares equal to "new data" and a text of
// spaces alone becomes empty. Leading spaces stay.
std::string trimmed(const std::string& t) {
    const std::size_t end = t.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : t.substr(0, end + 1);
}

// A form row: the row number under "## " and the caption from column 1, then
// the texts from their columns.
std::string formrow(long width, int k, const std::string& caption) {
    std::string line = lineimage(static_cast<std::size_t>(width));
    writecolumn(line, 1, maskfigure(k, "## ") + caption);
    return line;
}

// The first text of a list record is the row list that listposition reads: row k in, parameter
// record number out.
std::string listof(const ParamDatabase& db, long record) { return db.record(record).text1.str(); }

void inletrow(Report& r, int k, int inlet) {
    r.printline(maskfigure(k, "## ") + " waste " + std::to_string(inlet) +
                " added to system at unit     number   \t_________  ");
}

} // namespace

void defaultdatabaselisting(ReportContext& c) {
    Session& s = c.session;
    Report& r = s.report;
    const ParamDatabase& db = s.databases.params;
    countedopening(r, "");
    r.printline("         DEFAULT DATA BASE OF UNIT PROPERTIES  " + reportdate(s.platform));
    r.printline("  ");
    r.printline("  ");
    r.pagetable() = "3";
    r.printdetails = 1;
    NitrogenWork w{s.project, s.calc, db, r};
    // The smaller of the two counts, so a short database is not read past its end and records
    // above lastRecord stay out of the listing.
    const long records = db.count() < paramrecord::lastRecord ? db.count() : paramrecord::lastRecord;
    for (long n = 1; n <= records; ++n) {
        const paramrec rec = db.record(n);
        float low = 0, def = 0, high = 0;
        std::string kind;
        // Called for each record before the placeholder test. A kind that comes back non-empty
        // marks a livestock data record, which must not get the ordinary rows as well. The figures
        // printed below come from rec, not from low, def and high.
        lookupdatarecord(w, n, low, def, high, kind);
        if (trimmed(rec.caption.str()) == "new data" || !kind.empty()) continue;
        r.printline(numtext(n) + " " + fixedText(rec.caption.str(), paramrec::captionWidth) + "  " + numtext(rec.low) +
                    "  " + numtext(rec.defaultvalue) + "  " + numtext(rec.high));
        r.printline("     " + rec.text1.str());
        if (!trimmed(rec.text2.str()).empty()) r.printline("     " + rec.text2.str());
    }
    r.printdetails = 0;
    closepages(r);
    c.host.showreport();
}

void blankunitforms(ReportContext& c) {
    Session& s = c.session;
    Report& r = s.report;
    const ParamDatabase& db = s.databases.params;
    countedopening(r, "");
    r.printline("   Form for General System Settings");
    r.printline("  ");
    r.pagetable() = "0";

    const std::string general = listof(db, paramrecord::generalList1);
    for (int k = 1; k <= 20; ++k) {
        const int e = listposition(general, k);
        // A position without a record drops its row but keeps the numbering: with nothing at 3,
        // the form goes from row 2 to row 4.
        if (e <= 0) continue;
        const paramrec p = db.record(e);
        std::string line = formrow(kBlankFormWidth, k, p.caption.str());
        writecolumn(line, 50, std::string("\t") + kUnderscores + "\t" + p.text1.str());
        r.printline(line);
    }
    r.printline("__note: only complete the items you have edited in the following 9 items.");
    r.printline("  Most users would not need to change the following from the default values.");
    const std::string further = listof(db, paramrecord::generalList2);
    for (int k = 1; k <= 9; ++k) {
        const int e = listposition(further, k);
        if (e <= 0) continue;
        const paramrec p = db.record(e);
        // The second list counts from 1 again, so adding 20 carries the row numbers on as 21 to
        // 29.
        std::string line = formrow(kBlankFormWidth, k + 20, p.caption.str());
        writecolumn(line, 50, std::string("\t") + kUnderscores);
        writecolumn(line, 70, "\t" + p.text1.str());
        r.printline(line);
    }
    r.printline("  ");
    r.printline("#");

    const std::vector<std::string>& types = s.window.unittypes;
    for (int pos = 1; pos <= static_cast<int>(types.size()); ++pos) {
        // Turns a place in the type list into a unit type number, which skips 50: place 49 is type
        // 49, place 50 is type 51. The list record and the name go by the type, the form's heading
        // by the place.
        const int t = pos <= 49 ? pos : pos + 1;
        const std::string list = listof(db, paramrecord::typeBase + t);
        const std::string name = unittypename(types, db, t);
        r.printline("");
        r.printline("Form for the Description of Each Unit of Type " + maskfigure(pos, "##."));
        r.printline("");
        r.printline("Type of unit is " + name);
        // A reserved type still gets its heading and closing "#", but no rows to fill in.
        if (name.find("reserved") == std::string::npos) {
            for (int k = 1; k <= 18; ++k) {
                const int e = listposition(list, k);
                if (e <= 0) continue;
                const paramrec p = db.record(e);
                std::string line = formrow(kBlankFormWidth, k, p.caption.str());
                writecolumn(line, 50, std::string("\t") + kUnderscores);
                // The tab and underscores written at column 50 end at column 65, so the
                // description starts right after them.
                writecolumn(line, 66, "\t" + p.text1.str());
                r.printline(line);
            }
            // The three waste rows follow the 18 parameter rows and are numbered 19 to 21.
            for (int inlet = 1; inlet <= 3; ++inlet) inletrow(r, 18 + inlet, inlet);
            r.printline("");
        }
        r.printline("#");
    }
    r.newpage(r.reportcount);
    c.host.showreport();
}

void unitdescriptionforms(ReportContext& c) {
    Session& s = c.session;
    Report& r = s.report;
    const ParamDatabase& db = s.databases.params;
    Calc& calc = s.calc;
    countedopening(r, "");
    r.printline("         SPECIFIED UNIT PROPERTIES  " + reportdate(s.platform));
    r.printline("  " + fixedText(s.project.sysdesc.maintitle.str(), 40) + "   ");
    r.printline("  " + c.host.projectcaption() + "  " + reporttime(s.platform));
    r.printline("  ");
    r.pagetable() = "4";

    // A row of the filled form: number, caption (and what follows it), then
    // the value, which replaces the row from column 50 on.
    auto valuerow = [](const std::string& head, const std::string& value) {
        std::string line = lineimage(kDescriptionWidth);
        writecolumn(line, 1, head);
        // Blanks columns 50 to 80 first, so that a long caption cannot show through behind a
        // shorter value.
        writecolumn(line, 50, std::string(kDescriptionWidth - 49, ' '));
        writecolumn(line, 50, value);
        return line;
    };
    std::vector<std::vector<std::string>> texts;
    // The value for form row k is the second entry of texts[k]. A row that is absent or has fewer
    // than two entries gives an empty value instead of a read out of range.
    auto textof = [&texts](int k) {
        return k < static_cast<int>(texts.size()) && texts[static_cast<std::size_t>(k)].size() > 1
                   ? texts[static_cast<std::size_t>(k)][1]
                   : std::string();
    };

    // The text builder reads workunit, so the general settings template has to be in place before
    // gendefaulttexts runs.
    calc.workunit = s.project.unittemplates[generalSettingsTemplate];
    const std::string general = listof(db, paramrecord::generalList1);
    gendefaulttexts(calc.workunit, texts);
    r.printline("General System Settings....................");
    for (int k = 1; k <= 20; ++k) {
        const int e = listposition(general, k);
        if (e <= 0) continue;
        r.printline(valuerow(maskfigure(k, "## ") + db.record(e).caption.str(), textof(k)));
    }
    r.printline("  ");
    r.printline("#");

    for (int i = 1; i <= lastunit(s); ++i) {
        const unitrec& u = unitat(s, i);
        const int t = u.type;
        calc.workunit = u;
        const std::string list = listof(db, paramrecord::typeBase + t);
        // The same vector serves the general settings and every unit; emptying it keeps one unit's
        // values from appearing under the next.
        texts.clear();
        unitparmtexts(calc.workunit, texts);
        r.printline("Type of unit is " + unittypename(s.window.unittypes, s.databases.params, t));
        for (int k = 1; k <= 18; ++k) {
            const int e = listposition(list, k);
            if (e <= 0) continue;
            std::string head = maskfigure(k, "## ") + maskfigure(e, "### ") + db.record(e).caption.str();
            // Row 1 carries the unit's number behind its caption. It has to end before column 50,
            // where valuerow overwrites the row.
            if (k == 1) head += numtext(i);
            r.printline(valuerow(head, textof(k)));
        }
        r.printline(" waste 1 added to system at unit    " + numtext(u.waste));
        r.printline(" waste 2 added to system at unit    " + numtext(u.waste2));
        r.printline(" waste 3 added to system at unit    " + numtext(u.waste3));
        r.printline("");
        r.printline("#");
    }
    r.newpage(r.reportcount);
    c.host.showreport();
}

} // namespace tarven::reports
