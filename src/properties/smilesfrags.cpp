/*
 * Reads a tab-separated table of SMILES fragments whose first line gives the number of fragment
 * lines after it. readsmilesfrags loads the file and passes its bytes to parsesmilesfrags, which
 * checks every counted line while building a separate table. A failure therefore leaves the
 * caller's table unchanged and puts the reason in the error text.
 */
#include "properties/smilesfrags.h"

#include "core/fixedrec.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "properties/textlines.h"

#include <array>

namespace tarven {

namespace {

// A number filling the field (blanks around it allowed), taken to the nearest
// whole number (a half to the even neighbour) and within [lo, hi].
bool wholeNumber(const std::string& field, double lo, double hi, long& out) {
    const auto v = wholenumber(field);
    if (!v) return false;
    // Rounding comes before the range test: with a limit of 255, 255.4 is accepted as 255, while
    // 255.5 becomes 256 and is refused.
    const double r = roundhalfeven(*v);
    if (r < lo || r > hi) return false;
    out = static_cast<long>(r);
    return true;
}

} // namespace

bool parsesmilesfrags(std::string_view text, SmilesFragTable& table, std::string& error) {
    const std::vector<std::string_view> lines = textLines(text);
    std::array<std::string, 38> f;
    auto fail = [&](std::size_t lineNo, const std::string& what) {
        error = std::string(kSmilesFragFileName) + " line " + std::to_string(lineNo) + ": " + what;
        return false;
    };
    if (lines.empty()) return fail(1, "the count of fragment lines is missing");
    splittabs(lines[0], f);
    long n = 0;
    if (!wholeNumber(f[1], 0, kMaxSmilesFrags, n))
        return fail(1, "the count of fragment lines is not a whole number from 0 to 400");
    // Lines beyond the count are ignored. When there are too few, the error names the first
    // missing line.
    if (static_cast<long>(lines.size()) - 1 < n)
        return fail(lines.size() + 1, "the file holds fewer fragment lines than its count " + std::to_string(n));

    // Entry 0 carries the count in its group field, so fragment i sits at index i and on line i +
    // 1 of the file.
    SmilesFragTable out(static_cast<std::size_t>(n) + 1);
    out[0].group = static_cast<std::int16_t>(n);
    for (long i = 1; i <= n; ++i) {
        splittabs(lines[static_cast<std::size_t>(i)], f);
        const std::size_t lineNo = static_cast<std::size_t>(i) + 1;
        long group = 0, before = 0, after = 0;
        // The limits here and below match the record's integer types, so the later casts lose
        // nothing.
        if (!wholeNumber(f[1], -32768, 32767, group)) return fail(lineNo, "the group number is not a whole number");
        if (!wholeNumber(f[5], 0, 255, before)) return fail(lineNo, "the code before is not a number from 0 to 255");
        if (!wholeNumber(f[6], 0, 255, after)) return fail(lineNo, "the code after is not a number from 0 to 255");
        smilesfragrec& r = out[static_cast<std::size_t>(i)];
        r.group = static_cast<std::int16_t>(group);
        r.smiles = fixedText(f[3], kSmilesFragSmilesWidth);
        r.name = fixedText(f[4], kSmilesFragNameWidth);
        r.codebefore = static_cast<std::uint8_t>(before);
        r.codeafter = static_cast<std::uint8_t>(after);
    }
    table = std::move(out);
    return true;
}

bool readsmilesfrags(const std::string& path, SmilesFragTable& table, std::string& error) {
    Bytes bytes;
    std::string why;
    if (!readWholeFile(path, bytes, &why)) {
        error = path + ": cannot be read (" + why + ")";
        return false;
    }
    // The view only borrows the buffer, which lives until the parse has returned.
    return parsesmilesfrags(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), table, error);
}

} // namespace tarven
