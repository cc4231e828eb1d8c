// The database's group codes checked against those derived from the SMILES
// strings of the same CAS numbers.
#include "compoundtools/henryreports.h"

#include "compoundtools/dbscan.h"
#include "compoundtools/smilespanel.h"
#include "core/columnline.h"
#include "core/numtext.h"
#include "engine/system.h"
#include "properties/groupcode.h"
#include "session/session.h"

#include <algorithm>

namespace tarven::compoundtools {

namespace {

constexpr long kLimit = 4999;
constexpr int kSlots = 11;
// Eleven pairs of 8 columns from column 56 end exactly here: the last one starts at 136 and has
// room up to 143.
constexpr std::size_t kWidth = 143;
// The first pair's column: a blank after the longest text of a SMILES line
// (number, name, "..from SMILES...." and the remark end by column 54).
constexpr long kPairs = 56;

std::string pairtext(int count, int group) { return numtext(count) + ">" + numtext(group); }

// The column depends on the slot and not on how many pairs were written: slot 1 stands at 56, slot
// 2 at 64. An unused slot leaves a gap.
void writepairs(std::string& line, const GroupRow& row) {
    for (int j = 1; j <= kSlots; ++j)
        if (row.counts[static_cast<std::size_t>(j)] > 0)
            writecolumn(line, kPairs + 8 * (j - 1),
                        pairtext(row.counts[static_cast<std::size_t>(j)], row.groups[static_cast<std::size_t>(j)]));
}

// Every SMILES pair (unused slots as (0, 0)) stands among the record's.
bool validated(const GroupRow& own, const GroupRow& smiles) {
    // Looks each SMILES pair up in all slots of the record, so order does not matter: 2>1, 1>2
    // agrees with 1>2, 2>1. Count and group must match in the same slot.
    for (int j = 1; j <= kSlots; ++j) {
        bool found = false;
        for (int k = 1; k <= kSlots && !found; ++k)
            found = smiles.groups[static_cast<std::size_t>(j)] == own.groups[static_cast<std::size_t>(k)] &&
                    smiles.counts[static_cast<std::size_t>(j)] == own.counts[static_cast<std::size_t>(k)];
        if (!found) return false;
    }
    return true;
}

} // namespace

// Prints up to two lines per record, the record's own groups and those from the SMILES string, and
// returns false when the database is not ready or the scan fails; the closing "#" is then missing.
bool cmdcompoundstructures(Session& s) {
    if (!databaseready(s)) return false;
    BusyScan busy(s);
    Report& r = s.report;
    headingblock(r, "         DATA BASE COMPOUND UNIFAC FRAGMENT LISTING", reportdate(s),
                 trimtail(columnline(kWidth, {{1, "Compound name"}, {41, "CAS"}, {kPairs, "Number:type"}})), "  ");
    Engine e = s.engine();
    showprogress(e, 0);
    const long last = std::min(s.databases.compounds.recordCount(), kLimit);
    compoundrec rec;
    const bool read = eachrecord(s, busy, last, rec, [&](long i) {
        showprogress(e, static_cast<double>(i) / 22.0);
        const bool listed = rec.hl > 0.0f;
        const std::string cas = castext(rec);
        std::string line(kWidth, ' ');
        writebefore(line, 1, trimmedName(rec), 41);
        writecolumn(line, 41, cas);
        std::string workcode = codefromrecord(rec);
        GroupRow own;
        parsecode2(workcode, own);
        writepairs(line, own);
        if (own.counts[1] > 0) r.printline(line);

        // The look-up needs a CAS number; an empty one finds nothing.
        const CasFindResult found =
            trimtail(cas).empty() ? CasFindResult{} : casfind(s.databases, "     " + cas);
        // casfind cuts five characters off the front of its text, which is why the CAS number was
        // passed with five blanks before it.
        const GroupRow& smiles = found.groups;
        std::string remark;
        // The first remark that fits wins, so a validated record is not tested for the rest. The
        // remark is seen only if the SMILES line is printed, which needs a count in slot 1.
        if (validated(own, smiles)) remark = "..... validated....";
        else if (rec.name.find('*') != std::string::npos) remark = "...... ________";
        else if (smiles.groups[1] == 21 && smiles.counts[2] == 0) remark = "...???.no smiles???";
        else if (own.counts[1] == 0) remark = ".......NO UNIFAC???";
        else if (listed) remark = "LISTED.NOT CHECKED";
        else remark = "...XX..NOT CHECKED";
        std::string smilesline(kWidth, ' ');
        writecolumn(smilesline, 1,
                    numtext(rec.number) + " " + fixedText(rec.name, 40).substr(0, 10) + "   ..from SMILES...." +
                        remark);
        writepairs(smilesline, smiles);
        if (smiles.counts[1] > 0) r.printline(smilesline);
    });
    // Stands before the return so that the closing progress call is made after a failed scan too.
    showprogress(e, -1);
    if (!read) return false;
    r.printline("#");
    return true;
}

} // namespace tarven::compoundtools
