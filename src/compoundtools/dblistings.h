// Listings over every record of the compound database master.ch7, built in
// the session's report buffer. Each returns true when the report is ready to
// be shown. Estimates are made on the report's own work record: the project
// compound list, the current compound, the calculation's mixture and its
// work list are as they were afterwards.
#pragma once

#include "core/fixedrec.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarven {
class Session;
}

namespace tarven::compoundtools {

// "All compound H<.1,fm": compounds whose y/x Henry's law constant is at most
// 0.1, with the test-method fractions, fr and the CAS number.
bool cmdall(Session& s);
// "All compound fm fr fe ": every compound with fr, the test-method
// fractions, fe and the CAS number.
bool cmdallcfmfr(Session& s);

// "all HAP compounds list": records whose HAP flag is neither 0 nor 7.
bool cmdallhaplist(Session& s);
// "All compound Hl, CAS": where each Henry's law value comes from.
bool cmdcompdCAS(Session& s);
// "All compound K100 listed": the stored and re-estimated K at 100 C with
// the standard stripper's fraction of each.
bool cmdk100list(Session& s);
// "Ka values, Hl reference": the dissociation constants and references.
bool cmdkahlref(Session& s);
// "All compound mwt,dens": the compounds listed or estimated as ionizable.
bool cmdmwtdens(Session& s);
// "All compound Hl in data base": the compounds with a UNIFAC group code.
bool cmdallHldatabase(Session& s);
// "All compound HM evaluation": the Hine-Mookerjee validation.
bool cmdhmevaluation(Session& s);

// "scan compound data base": pairs of records 1 to 2090 with the same CAS
// number.
bool cmdscan(Session& s);
// "import HL values": Henry's law constants and their sources from a print
// file into master.ch7, telling how many were stored and refused. Returns
// true when the database was rewritten.
bool cmdimporthlvalues(Session& s);

// What an import of Henry's law constants did.
struct HenryImport {
    int stored = 0;                   // constants written into the image
    std::vector<std::string> refused; // one message per refused line
    // "<stored> Henry's law constants stored, <refused> refused." and the
    // first 20 refusals, a line each.
    std::string summary() const;
};
// Applies the lines of a print file (`name` in the messages) to `image`, the
// bytes of master.ch7: a line whose record number, source code and
// constant are taken writes the constant and the reference byte into its
// record. A constant that is no number (its field holds a text such as
// "nan", "inf" or "abc"; a blank field reads as 0), no finite number,
// negative or above the largest Henry's law constant (1000 atm-m3/mol,
// FieldRange::HenryConstant) is refused ("<name> line 3 (record 17,
// benzene): field Henry's law constant value -5 is negative", "... value
// "abc" is no number") and leaves the record as it was.
HenryImport importhenryvalues(std::string_view text, const std::string& name, Bytes& image);

} // namespace tarven::compoundtools
