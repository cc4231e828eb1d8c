// The database listings of the View menu (HAP compounds, Henry's law
// sources, K at 100 C with the stripper, dissociation constants, ionizable
// compounds, UNIFAC-coded compounds), the duplicate CAS scan and the Henry's
// law import.
#include "compoundtools/dblistings.h"

#include "compoundtools/dbscan.h"
#include "compoundtools/recovery.h"
#include "compoundtools/selection.h"
#include "core/columnline.h"
#include "core/fixedrec.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "engine/system.h"
#include "estimation/estimationchain.h"
#include "estimation/groupmethods.h"
#include "platform/clock.h"
#include "platform/filechoice.h"
#include "properties/cas.h"
#include "session/session.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace tarven::compoundtools {

namespace {

constexpr long kListingLimit = 4999; // the HAP, source and ionizable listings stop here
constexpr float kFrCap = 0.99f;

// Turns the record's hl (atm-m3/mol) into the mole-fraction ratio y/x that the listings print. The
// factor is narrowed to float first, so the product stays in single precision like the stored
// value.
float yx(const compoundrec& rec) { return rec.hl * static_cast<float>(kRatioPerHl); }

// Used by cmdscan alone, which writes its report line by line; the listings built on
// databaselisting pass their closing lines, if they have them, in the frame.
void finish(Report& r) { r.printline("#"); }

} // namespace

// Completes each record with autoprops and prints those with a HAP flag. The readiness test comes
// before the first progress call, so a refused listing leaves the progress display untouched.
bool cmdallhaplist(Session& s) {
    if (!databaseready(s)) return false;
    Engine e = s.engine();
    showprogress(e, 0);
    const FigureMask hmask("#.###E+00"), emask(" #.###E+00");
    const ListingFrame frame{"         DATA BASE HAP COMPOUND PROPERTIES",
                             "Compound name                            CAS            Hl         HL       VP",
                             "                                                       (y/x)     (100C)    (torr) ",
                             std::nullopt,
                             {},
                             kListingLimit};
    const bool read = databaselisting(s, frame, [&](ReportEstimation& est, Report& r, long n) {
        // A reference into est, not a copy: autoprops completes est.record in place, and the
        // columns below print the completed values.
        compoundrec& rec = est.record;
        est.autoprops();
        // Flags 0 and 7 are left out of the listing. Every other value is printed, with the flag
        // itself at column 85 so that the classes can be told apart.
        if (rec.hapflag == 0 || rec.hapflag == 7) return;
        std::string line(110, ' ');
        writecolumn(line, 1, trimmedName(rec));
        writecolumn(line, 41, castext(rec));
        writecolumn(line, 55, hmask.apply(yx(rec)));
        writecolumn(line, 65, emask.apply(rec.k100));
        writecolumn(line, 75, emask.apply(rec.vp25));
        writecolumn(line, 85, numtext(rec.hapflag));
        writecolumn(line, 90, reftext(est.refs, rec));
        r.printline(line);
        // Reached only for listed records, so the progress stands still over skipped ones. Record
        // 1100, if listed, gives 50.
        showprogress(e, static_cast<double>(n) / 22.0);
    });
    // Called whether or not the reading succeeded, which is why the result is held in a variable
    // until after it.
    showprogress(e, -1);
    return read;
}

bool cmdcompdCAS(Session& s) {
    const FigureMask nmask("#### "), hmask("#.###E+00");
    const ListingFrame frame{"         DATA BASE HENRY'S LAW DATA BASE, ESTIMATIONS, AND REFERENCES",
                             "     Compound name                           CAS             Hl        ",
                             "                                                           (y/x) ",
                             std::nullopt,
                             {},
                             kListingLimit};
    // Takes each constant from the first source that has one: the record's own hl, then the
    // extended record's, then a fresh estimate. The remark says which source was used.
    return databaselisting(s, frame, [&](ReportEstimation& est, Report& r, long n) {
        compoundrec& rec = est.record;
        // The remark starts at column 70 and may be a long reference or estimation note, so this
        // line is wider than those of the other listings.
        std::string line(171, ' ');
        writecolumn(line, 1, nmask.apply(static_cast<double>(n)));
        writecolumn(line, 6, trimmedName(rec));
        writecolumn(line, 46, castext(rec));
        float value = 0.0f;
        std::string remark;
        const compoundrec lks = s.databases.compounds.extended(n);
        if (rec.hl > 0.0f) {
            value = rec.hl;
            // A reference number of 0 or 1 marks a stored constant as an estimate; from 2 on the
            // reference text is shown instead.
            remark = rec.hlref <= 1 ? "Estimated" : trimtail(reftext(est.refs, rec));
        } else if (lks.hl > 0.0f) {
            value = lks.hl;
            remark = "OW value";
        } else {
            // Fills both the remark and rec.hl, so the value can be read only after this call.
            est.autopropsnote(remark);
            value = rec.hl;
        }
        writecolumn(line, 59, hmask.apply(value * static_cast<float>(kRatioPerHl)));
        writecolumn(line, 70, remark);
        r.printline(line);
    });
}

// Prints each record's stored H at 100 C beside a newly estimated one, each with the stripper
// fraction it leads to. The stripper is set up once, so all fractions rest on the same conditions
// and can be compared.
bool cmdk100list(Session& s) {
    const StandardStripper stripper = standardstripper();
    const FigureMask kmask("#.###E+00"), frmask("#.####");
    // A fraction above 0.99, or one that is no number, shows as 0.99.
    auto capped = [&](const compoundrec& rec) {
        const std::optional<float> fr = stripperfraction(stripper, rec);
        // No fraction leaves the column blank, which keeps it distinct from a fraction of 0.
        if (!fr) return std::string();
        // NaN needs its own test because NaN > 0.99 is false and would let it through to the mask.
        // A fraction of 0.995 shows as 0.99, while 0.42 is kept.
        const float v = std::isnan(*fr) || *fr > kFrCap ? kFrCap : *fr;
        return masked(frmask, v);
    };
    const ListingFrame frame{"         DATA BASE HENRY'S LAW VALUES",
                             "Compound name                              CAS        H(100C)   fr    H(100,UNIFAC) fr",
                             "  ",
                             25.0,
                             {}};
    return databaselisting(s, frame, [&](ReportEstimation& est, Report& r, long) {
        compoundrec& rec = est.record;
        // Written as a negated comparison so that a NaN is skipped together with zero and negative
        // values.
        if (!(rec.k100 > 0.0f)) return;
        std::string line(100, ' ');
        writecolumn(line, 1, trimmedName(rec));
        writecolumn(line, 41, castext(rec));
        writecolumn(line, 54, kmask.apply(rec.k100));
        writecolumn(line, 64, capped(rec));
        // Clearing k100 makes autoprops estimate it anew. The stored value and its fraction must
        // already be in the line, because the record no longer holds them after this.
        rec.k100 = 0.0f;
        est.autoprops();
        writecolumn(line, 75, kmask.apply(rec.k100));
        // The same call as for column 64 gives another figure here, since capped reads the record
        // as it stands and k100 is now the estimate.
        writecolumn(line, 85, capped(rec));
        r.printline(line);
    });
}

// Lists Ka, kind and Henry's law constant as the records hold them; autoprops is not run, so
// missing values are not filled in.
bool cmdkahlref(Session& s) {
    if (!databaseready(s)) return false;
    const FigureMask nmask("####"), kamask("#.###e+00"), rmask("###");
    MainView& view = s.mainview();
    const ListingFrame frame{"         DATA BASE Ka and HL Reference",
                             "Compound name                                Ka             HL                ref.",
                             "  ",
                             std::nullopt,
                             structurefoot()};
    const bool read = databaselisting(s, frame, [&](ReportEstimation& est, Report& r, long n) {
        const compoundrec& rec = est.record;
        // The sheet title serves as a running record counter during the listing and is put back at
        // the end.
        view.setSheetTitle(std::to_string(n));
        std::string line(110, ' ');
        writecolumn(line, 1, nmask.apply(static_cast<double>(n)));
        writecolumn(line, 6, trimmedName(rec));
        writecolumn(line, 47, kamask.apply(rec.hydroka));
        writecolumn(line, 56, std::string(1, kindLetter(rec)));
        writecolumn(line, 60, fmtnum(yx(rec)));
        writecolumn(line, 75, rmask.apply(static_cast<double>(rec.hlref)));
        writecolumn(line, 85, reftext(est.refs, rec));
        r.printline(line);
    });
    // The clamp keeps the index within 0 to 10 for the title lookup. The title is restored after a
    // failed reading too, as the counter may already have replaced it.
    const std::size_t sheet = static_cast<std::size_t>(std::clamp<int>(s.window.currentsheet, 0, 10));
    view.setSheetTitle(s.project.sysdesc.sheettitle[sheet]);
    return read;
}

// Compares the ionization each record lists with the one estimated from its groups. A compound
// appears when either source calls it ionizable and its class is not excluded.
bool cmdmwtdens(Session& s) {
    const FigureMask nmask("####"), dmask("#.####"), m2("###.##");
    const ListingFrame frame{
        "         DATA BASE COMPOUND PROPERTIES",
        "Compound name                                              dens      Mwt       pka      pka est     type",
        "  ",
        std::nullopt,
        {},
        kListingLimit};
    return databaselisting(s, frame, [&](ReportEstimation& est, Report& r, long) {
        compoundrec& rec = est.record;
        est.autoprops();
        double pka = 0.0;
        // Declared anew for each record, so that no result of the previous compound can carry
        // over. A kind of 0 means not ionized, 1 an acid, and another value a base.
        int kind = 0, group = 0;
        pkaestimate(s.databases.unifac, rec, pka, kind, group);
        const char k = kindLetter(rec);
        bool listed = false;
        double listedpka = 0.0;
        // This remark stays when the record lists neither a base nor an acid and only the estimate
        // finds the compound ionizable.
        std::string remark = "**** ";
        if (k == 'b') {
            listed = true;
            if (rec.hydroka > 0.0f) {
                // The logarithm is taken only of a positive constant: a hydroka of 1E-5 gives a
                // pKa of 5, while 0 would give infinity.
                listedpka = -std::log10(static_cast<double>(rec.hydroka));
                remark = "listed base ";
            } else {
                remark = "missing value";
            }
        } else if (k == 'k') {
            listed = true;
            if (rec.hydroka > 0.0f) listedpka = -std::log10(static_cast<double>(rec.hydroka));
            remark = "listed acid ";
        }
        if (excludedclass(rec) || (!listed && kind == 0)) return;
        // 130 wide, so that the remark and the type stand whole.
        std::string line(130, ' ');
        writecolumn(line, 1, nmask.apply(static_cast<double>(rec.number)));
        writecolumn(line, 5, castext(rec));
        // The five leading blanks put the name at column 21, clear of the CAS number that starts
        // at column 5.
        writecolumn(line, 16, "     " + trimmedName(rec));
        writecolumn(line, 60, dmask.apply(rec.density));
        writecolumn(line, 70, m2.apply(rec.mw));
        writecolumn(line, 80, masked(m2, listedpka));
        writecolumn(line, 90, masked(m2, pka));
        // The first part comes from the record and the second from the estimate, so the two may
        // disagree, as in "listed base not ionized".
        writecolumn(line, 100, remark + (kind == 0 ? "not ionized" : kind == 1 ? "acids" : "base"));
        r.printline(line);
    });
}

bool cmdallHldatabase(Session& s) {
    const ListingFrame frame{"         DATA BASE HENRY'S LAW VALUES",
                             "Compound name                                    H(y/x,25C)    H/(M/atm)  H(y/x 100C",
                             "  ",
                             25.0,
                             {"___________________________________________", " U indicates UNIFAC code present."}};
    return databaselisting(s, frame, [&](ReportEstimation& est, Report& r, long n) {
        compoundrec& rec = est.record;
        est.autoprops();
        // Tested after autoprops, so a compound whose 100 C value was only just estimated is
        // listed too.
        if (unifaccodeflag(rec) != 1 || !(rec.k100 > 0.0f)) return;
        const float H = yx(rec);
        std::string line(100, ' ');
        writecolumn(line, 1, std::to_string(n));
        writecolumn(line, 5, trimmedName(rec));
        writecolumn(line, 53, "U");
        writecolumn(line, 55, fmtnum(H));
        // One litre of water holds about 55.555 mol, so dividing by y/x gives the solubility in
        // M/atm: a y/x of 5.5555 gives 10. Without a positive H the column stays blank.
        if (H > 0.0f) writecolumn(line, 65, fmtnum(55.555 / static_cast<double>(H)));
        writecolumn(line, 75, fmtnum(rec.k100));
        r.printline(line);
    });
}

// Here hmevaluation walks the database and writes the report itself; est only lends it a record
// and a worklist to work in. busy lives until the return and so spans the whole run.
bool cmdhmevaluation(Session& s) {
    if (!databaseready(s)) return false;
    ReportEstimation est(s);
    BusyScan busy(s);
    hmevaluation(s.databases, est.record, est.worklist, s.report, s.platform.events, reportdate(s));
    return true;
}

// --- Duplicate CAS numbers --------------------------------------------------

namespace {
constexpr long kScanRecords = 2090;
// The highest record number an import line may name; importhenryvalues skips lines with a higher
// one.
constexpr long kImportRecords = 1493;

void scanline(Report& r, const compoundrec& rec, const std::string& cas, long n) {
    std::string line(85, ' ');
    writecolumn(line, 2, trimmedName(rec));
    writecolumn(line, 40, cas);
    writecolumn(line, 55, numtext(n));
    writecolumn(line, 60, rec.code1);
    r.printline(line);
}
} // namespace

// Finds records that share a CAS text and prints them in pairs, the earlier record first. All
// records are read before any pair is printed.
bool cmdscan(Session& s) {
    if (!databaseready(s)) return false;
    BusyScan busy(s);
    Report& r = s.report;
    r.clear();
    // No heading lines repeat on later pages; the title below is printed once as an ordinary line.
    r.reportcount = 0;
    r.pagetable() = "0";
    const platform::DateTime now = s.platform.clock.now();
    r.printline("COMPOUND DATA BASE  " + platform::datetext(now) + "   " + platform::timetext(now));
    // Records 1 to 2090 (those the database has) are read once.
    const long count = std::min(s.databases.compounds.recordCount(), kScanRecords);
    // One entry more than there are records, so that the index is the record number; entry 0 is
    // unused.
    std::vector<compoundrec> recs(static_cast<std::size_t>(count) + 1);
    std::vector<std::string> cas(static_cast<std::size_t>(count) + 1);
    for (long n = 1; n <= count; ++n) {
        if (!readrecord(s, n, recs[static_cast<std::size_t>(n)])) return false;
        cas[static_cast<std::size_t>(n)] = castext(recs[static_cast<std::size_t>(n)]);
    }
    // For each record the first later one with the same CAS text.
    std::vector<long> next(static_cast<std::size_t>(count) + 1, 0);
    std::unordered_map<std::string, long> seen;
    // Going backwards, seen holds for each CAS text the lowest record number met so far, which is
    // the next duplicate for the record now looked at. With one CAS in records 3, 8 and 20,
    // next[8] becomes 20 and next[3] becomes 8. One pass is enough, with no need to compare every
    // pair.
    for (long n = count; n >= 1; --n) {
        const std::string& c = cas[static_cast<std::size_t>(n)];
        // Blank or one-character CAS texts are passed over; otherwise all compounds without a CAS
        // number would count as duplicates of each other.
        if (trimtail(c).size() <= 1) continue;
        // try_emplace leaves an existing entry alone and returns it, so the old number can be read
        // before n replaces it.
        auto [it, fresh] = seen.try_emplace(c, n);
        if (!fresh) {
            next[static_cast<std::size_t>(n)] = it->second;
            it->second = n;
        }
    }
    bool found = false;
    for (long i = 1; i <= count; ++i) {
        const long j = next[static_cast<std::size_t>(i)];
        if (j == 0) continue;
        found = true;
        // A record in the middle of a group is printed twice: for 3, 8 and 20 the report shows 3
        // with 8, then 8 with 20.
        scanline(r, recs[static_cast<std::size_t>(i)], cas[static_cast<std::size_t>(i)], i);
        scanline(r, recs[static_cast<std::size_t>(j)], cas[static_cast<std::size_t>(j)], j);
    }
    if (!found) r.printline("No two compounds of the database share a CAS number.");
    finish(r);
    return true;
}

// --- Henry's law import -------------------------------------------------------

namespace {
// Maps the source number of the print file to the reference number kept in the record. A result of
// 0 means the source is not taken, and the importer then skips the line.
std::uint8_t referencebyte(int source) {
    switch (source) {
    case 1: return 91;
    case 5: return 92;
    case 4: return 93;
    case 7: return 94;
    default: return 0;
    }
}

// Characters from + 1 to from + width of a line; empty beyond its end.
std::string_view fieldtext(const std::string& line, std::size_t from, std::size_t width) {
    // substr throws when it starts past the end, so short lines are caught here. A field that is
    // only partly there is cut at the line's end. The view points into line and must not outlive
    // it.
    if (from >= line.size()) return {};
    return std::string_view(line).substr(from, width);
}

// Reads the number at the front of a field, which is enough for the record and source numbers. The
// constant itself goes through the stricter numberfield.
double fieldnumber(const std::string& line, std::size_t from, std::size_t width) {
    return leadingnumber(fieldtext(line, from, width));
}
} // namespace

std::string HenryImport::summary() const {
    std::string t = std::to_string(stored) + " Henry's law constant" + (stored == 1 ? "" : "s") + " stored, " +
                    std::to_string(refused.size()) + " refused.";
    constexpr std::size_t shown = 20;
    // Only the first 20 refusals are spelled out, to keep the message box readable: with 25
    // refused, 20 are listed and the last line says 5 more.
    for (std::size_t k = 0; k < refused.size() && k < shown; ++k) t += "\n" + refused[k];
    if (refused.size() > shown) t += "\n... and " + std::to_string(refused.size() - shown) + " more refused.";
    return t;
}

// Applies the print file to a copy of the master file in memory; writing it back is the caller's
// task. Fields stand at fixed places: the record number in characters 1 to 10, the constant in 11
// to 25, the source in 56 to 65. A refused line does not stop the others from being stored.
HenryImport importhenryvalues(std::string_view text, const std::string& name, Bytes& image) {
    HenryImport r;
    // Whole records only; an incomplete one at the end of the image does not count.
    const long records = static_cast<long>(image.size() / kCompoundRecLength);
    int number = 0;
    for (const std::string& line : textlines(Bytes(text.begin(), text.end()))) {
        if (++number == 1) continue; // the heading
        const double nv = fieldnumber(line, 0, 10);
        // Limits the number before it is converted to an integer. The negated form also drops a
        // NaN, and a line without a usable record number is skipped without being reported.
        if (!(nv >= 0.5 && nv < kImportRecords + 0.5)) continue;
        const long n = storedcode(nv);
        // Checked again after the conversion, and against the image's length, because the span
        // below would otherwise reach outside the buffer.
        if (n < 1 || n > kImportRecords || n > records) continue; // never appended
        const std::uint8_t ref = referencebyte(storedcode(fieldnumber(line, 55, 10)));
        if (ref == 0) continue;
        // A window onto record n inside the image, record 1 starting at byte 0; the two puts below
        // therefore change the image directly.
        const std::span<std::uint8_t> rec(image.data() + static_cast<std::size_t>(n - 1) * kCompoundRecLength,
                                          kCompoundRecLength);
        // A constant that is no number (a text such as "nan" or "abc" in
        // its field), no finite number, negative or beyond the range of a
        // Henry's law constant (FieldRange::HenryConstant, atm-m3/mol as the
        // file gives it) is refused, naming the line and the compound. A
        // blank field reads as 0. The field is read whole: "12abc" or "1e" is
        // no number.
        const std::string_view field = fieldtext(line, 10, 15);
        const std::optional<double> read = numberfield(field);
        const double h = read.value_or(0.0);
        const bool text = !read;
        // The range is judged only for a field that was read as a number. For a text why stays
        // empty, so the condition has to test text as well.
        if (const std::string why = text ? std::string() : fieldvalueproblem(h, FieldRange::HenryConstant);
            text || !why.empty()) {
            const std::string compound(trimright(getText(rec, compoundfield::name, compoundfield::nameWidth)));
            const std::string place = name + " line " + std::to_string(number) + " (record " + std::to_string(n) +
                                      ", " + compound + ")";
            r.refused.push_back(text ? place + ": field Henry's law constant value \"" +
                                           std::string(trimends(field, " \t")) + "\" is no number"
                                     : refusedvaluetext(place, "Henry's law constant", h, why));
            continue;
        }
        // Value and reference number are written together, so that a record never shows a new
        // constant under its former source.
        putSingle(rec, compoundfield::hl, static_cast<float>(h));
        putByte(rec, compoundfield::hlref, ref);
        ++r.stored;
    }
    return r;
}

// Asks twice, before and after the file is chosen, and returns true only when the master file was
// rewritten and the databases opened again.
bool cmdimporthlvalues(Session& s) {
    platform::MessageBoxes& boxes = s.platform.messages;
    if (!boxes.confirm("You will update missing CAS numbers from a standard print file.  Be certain that the file "
                       "structure is correct!\n Have you saved your work?",
                       "CAS Import"))
        return false;
    platform::FileDialogRequest ask;
    ask.title = "Open files for updating compound properties";
    ask.filter = "CAS set files (*.prn |*.txt";
    ask.defaultExtension = "prn";
    ask.initialName = "*.prn";
    const std::optional<std::string> chosen = platform::choosefile(s.platform.files, ask);
    if (!chosen || chosen->empty()) return false;
    const std::string& path = *chosen;
    if (!boxes.confirm("You may import the HL imput file " + path +
                           " if you continue.  The current waste compound set will be erased and updated with the "
                           "new compound set.",
                       "Import Print Waste File"))
        return false;
    s.listfile = s.listloadfile = path;

    auto failed = [&] {
        boxes.inform("error in file load");
        return false;
    };
    // The whole print file is read and checked before the database changes.
    Bytes text;
    if (!readWholeFile(path, text)) return failed();
    CompoundDatabases& dbs = s.databases.compounds;
    if (!dbs.isOpen()) return failed();
    // The path is built from the open database's own folder, hence the isOpen test before it.
    const std::string master = dbs.dataFolder() + CompoundDatabases::kMasterName;
    Bytes image;
    if (!readWholeFile(master, image)) return failed();

    const HenryImport result =
        importhenryvalues(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), path, image);
    // A file without a line to apply changes nothing and says nothing.
    if (result.stored > 0 || !result.refused.empty()) boxes.inform(result.summary());
    const bool changed = result.stored > 0;
    // When every usable line was refused the user has seen the reasons, and the master file is not
    // rewritten.
    if (!changed) return false;
    std::string why;
    if (!writeFileAtomically(master, image, &why)) return failed();
    // Opens the databases again so that later reads come from the new master file. If this fails,
    // the file on disk already holds the imported values.
    if (!dbs.openFiles(dbs.dataFolder(), &why)) {
        boxes.inform("error in file load: " + why);
        return false;
    }
    return true;
}

} // namespace tarven::compoundtools
