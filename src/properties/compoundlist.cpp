/*
 * Loads and saves the project's compound list in two text forms: bare record numbers, or
 * tab-separated lines of number, CAS text and name. Loading reads the whole file, fills compounds
 * and listnumbers from index 1 in step with the shown list, and ends in finishLoad, which sets the
 * counts and the file name. Saving builds the text from the first listcount entries and writes it
 * to listfile. A file that cannot be read leaves the present list as it was.
 */
#include "properties/compoundlist.h"

#include "core/numtext.h"
#include "core/textutil.h"
#include "properties/cas.h"
#include "properties/textlines.h"

#include <algorithm>

namespace tarven {

namespace {

// Number 0 marks a compound that resolveCasEntry built from the template; its number field is
// written empty.
std::string numberText(long n) { return n == 0 ? std::string() : std::to_string(n); }

void tell(platform::MessageBoxes& messages, const std::string& text) {
    messages.show({text, "TARVEN", platform::Buttons::Ok, platform::Answer::Ok, platform::Icon::Exclamation});
}

// The number of list entries the project state can hold.
std::size_t capacity(const CompoundListBinding& s) {
    // Entries start at index 1 and slot 0 is not filled by loading, so 21 elements hold 20
    // entries. The smaller of the two arrays sets the limit.
    std::size_t slots = s.compounds.empty() ? 0 : s.compounds.size() - 1;
    std::size_t numbers = s.listnumbers.empty() ? 0 : s.listnumbers.size() - 1;
    return std::min(slots, numbers);
}

// Select must not be called on an empty list, hence the test. Copying listloadfile to listfile
// makes a later save go to the file just loaded.
void finishLoad(CompoundListBinding& s, std::size_t loaded) {
    if (loaded > 0) s.projectList.select(0);
    s.listcount = static_cast<int>(loaded);
    s.loadedcount = static_cast<double>(loaded);
    s.listfile = s.listloadfile;
}

void reportSkipped(platform::MessageBoxes& messages, const std::string& file, int skipped, std::size_t dropped,
                   std::size_t loaded) {
    if (skipped > 0)
        tell(messages, "The compound list file " + file + " holds " + std::to_string(skipped) +
                           (skipped == 1 ? " entry that is not a compound number; it was"
                                         : " entries that are not compound numbers; they were") +
                           " skipped.");
    if (dropped > 0)
        tell(messages, "The compound list file " + file + " holds more compounds than the project list can take: " +
                           "the first " + std::to_string(loaded) + " were loaded, " + std::to_string(dropped) +
                           " left out.");
}

bool readText(const std::string& path, std::string& text, platform::MessageBoxes& messages) {
    Bytes b;
    std::string why;
    if (!readWholeFile(path, b, &why)) {
        tell(messages, "Cannot read the compound list file " + why);
        return false;
    }
    text.assign(b.begin(), b.end());
    return true;
}

bool writeText(const std::string& path, const std::string& text, platform::MessageBoxes& messages) {
    std::string why;
    auto data = std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (!writeFileAtomically(path, data, &why)) {
        tell(messages, "Cannot write the compound list file " + path + ": " + why);
        return false;
    }
    return true;
}

bool loadCss(CompoundListBinding& s, const CompoundDatabases& db, platform::MessageBoxes& messages) {
    std::string& path = s.listloadfile;
    // path refers to listloadfile itself, so the shortened name also becomes listfile:
    // "A:\list.css" turns into "list.css", relative to the current folder.
    if (path.starts_with("B:\\") || path.starts_with("A:\\")) path.erase(0, 3);
    std::string text;
    if (!readText(path, text, messages)) return false;
    CssNumbers parsed = parseCss(text);
    const std::size_t room = capacity(s);
    const std::size_t loaded = std::min(parsed.numbers.size(), room);
    s.projectList.clear();
    for (std::size_t i = 1; i <= loaded; ++i) {
        // Zero and negative numbers are taken as record 1. A number past the end of the database
        // still takes an entry, with a blank record, and listnumbers keeps the number.
        long n = std::max(parsed.numbers[i - 1], 1L);
        db.readMaster(n, s.compounds[i]);
        s.projectList.append(trimmedName(s.compounds[i]));
        s.listnumbers[i] = static_cast<std::int16_t>(n);
    }
    finishLoad(s, loaded);
    reportSkipped(messages, path, parsed.skipped(), parsed.numbers.size() - loaded, loaded);
    return true;
}

bool loadCas(CompoundListBinding& s, const CompoundDatabases& db, platform::MessageBoxes& messages,
             platform::EventPump& events) {
    std::string text;
    if (!readText(s.listloadfile, text, messages)) return false;
    s.projectList.clear();
    events.giveTurn();
    const std::size_t room = capacity(s);
    std::size_t loaded = 0, dropped = 0;
    for (std::string_view line : textLines(text)) {
        if (trimends(line, " \t").empty()) continue;
        // Surplus lines are only counted, which spares them the database search in
        // resolveCasEntry.
        if (loaded == room) {
            ++dropped;
            continue;
        }
        s.curcompound = resolveCasEntry(db, parseCasLine(line));
        ++loaded;
        s.compounds[loaded] = s.curcompound;
        s.projectList.append(trimmedName(s.curcompound));
        // This is the number held in the resolved record, not the one in the file: the two differ
        // when the compound was found by its CAS text, and it is 0 for one made from the template.
        s.listnumbers[loaded] = s.curcompound.number;
    }
    finishLoad(s, loaded);
    reportSkipped(messages, s.listloadfile, 0, dropped, loaded);
    return true;
}

// The first test keeps a negative listcount from becoming a huge size_t; the minimum keeps index 1
// to n inside compounds.
std::size_t writeCount(const CompoundListBinding& s) {
    if (s.listcount <= 0 || s.compounds.empty()) return 0;
    return std::min(static_cast<std::size_t>(s.listcount), s.compounds.size() - 1);
}

} // namespace

std::string cssText(std::span<const compoundrec> entries) {
    std::string out;
    for (const compoundrec& c : entries) out += std::to_string(c.number) + "\r\n";
    return out;
}

std::string casLine(const compoundrec& rec) {
    std::string field = fixedText(rec.cas, compoundfield::casWidth);
    std::string text;
    // Mode 1 unpacks. It works on the padded copy in field, so rec stays unchanged.
    casconvert(1, text, field);
    return numberText(rec.number) + '\t' + text + '\t' + fixedText(rec.name, compoundfield::nameWidth) + "\t\r\n";
}

CssNumbers parseCss(std::string_view text) {
    CssNumbers out;
    std::size_t i = 0;
    long line = 1;
    auto separator = [](char c) { return c == '\r' || c == '\n' || c == ',' || c == ' ' || c == '\t'; };
    while (i < text.size()) {
        for (; i < text.size() && separator(text[i]); ++i)
            if (text[i] == '\n') ++line;
        std::size_t start = i;
        while (i < text.size() && !separator(text[i])) ++i;
        // Reached when only separators were left at the end of the text.
        if (i == start) break;
        const std::string_view item = text.substr(start, i - start);
        auto v = wholenumber(item);
        const double r = v ? roundhalfeven(*v) : 0.0;
        if (!v || r < -32768 || r > 32767) {
            out.rejected.push_back({line, std::string(item)});
            continue;
        }
        out.numbers.push_back(static_cast<long>(r));
        out.lines.push_back(line);
    }
    return out;
}

// Fields are number, CAS text and name; whatever follows a third tab is ignored. Where a tab is
// missing, find gives npos, substr takes the rest of the line, and the later fields stay empty.
CasEntry parseCasLine(std::string_view line) {
    CasEntry e;
    std::size_t t1 = line.find('\t');
    std::string_view f1 = line.substr(0, t1);
    std::string_view rest = t1 == std::string_view::npos ? std::string_view{} : line.substr(t1 + 1);
    std::size_t t2 = rest.find('\t');
    e.cas = std::string(rest.substr(0, t2));
    std::string_view rest2 = t2 == std::string_view::npos ? std::string_view{} : rest.substr(t2 + 1);
    e.name = std::string(rest2.substr(0, rest2.find('\t')));
    double v = roundhalfeven(leadingnumber(f1));
    // Beyond the 16-bit database numbers no record can match: keep such a
    // number out of range without overflowing.
    e.number = v > 32768 ? 32768 : (v < -32769 ? -32769 : static_cast<long>(v));
    return e;
}

// Tries the stated number first, accepting it only if that record's CAS text agrees, then searches
// for the CAS text, and last builds a compound from the template record.
compoundrec resolveCasEntry(const CompoundDatabases& db, const CasEntry& entry) {
    const std::string_view wanted = trimright(entry.cas);
    compoundrec rec;
    // Both sides are compared as unpacked text without trailing blanks, so packed and plainly
    // stored fields compare alike.
    auto casOf = [](const compoundrec& r) {
        std::string field = fixedText(r.cas, compoundfield::casWidth);
        return std::string(trimright(unpackCas(field)));
    };
    const long count = db.recordCount();
    if (entry.number > 0 && entry.number <= count && db.readMaster(entry.number, rec) && casOf(rec) == wanted)
        return rec;
    // An empty CAS text would match the first record that has none, so it is not searched for.
    if (!wanted.empty()) {
        // kCasSearchLimit is exclusive: the last record tried is one below it.
        const long last = std::min(count, kCasSearchLimit - 1);
        for (long i = 1; i <= last; ++i) {
            if (db.readMaster(i, rec) && casOf(rec) == wanted) return rec;
        }
    }
    db.readMaster(masterrecord::casTemplate, rec);
    rec.number = 0;
    std::string text = entry.cas, packed;
    // If the packed form does not fit, casconvert leaves packed blank and the compound gets no CAS
    // number. The entry's text is copied because mode 0 trims its argument in place.
    casconvert(0, text, packed);
    rec.cas = fixedText(packed, compoundfield::casWidth);
    rec.name = fixedText(entry.name, compoundfield::nameWidth);
    return rec;
}

bool compoundlist(int mode, CompoundListBinding& state, const CompoundDatabases& db,
                  platform::MessageBoxes& messages, platform::EventPump& events) {
    switch (mode) {
    case kReadCssList:
        return loadCss(state, db, messages);
    case kReadCasList:
        return loadCas(state, db, messages, events);
    case kWriteCssList: {
        const std::size_t n = writeCount(state);
        // subspan(1, 0) is undefined on an empty span, so a count of 0 passes an empty span
        // instead and an empty file is written.
        return writeText(state.listfile, cssText(n ? state.compounds.subspan(1, n) : std::span<compoundrec>{}),
                         messages);
    }
    case kWriteCasList: {
        std::string text;
        const std::size_t n = writeCount(state);
        for (std::size_t i = 1; i <= n; ++i) {
            compoundrec& c = state.compounds[i];
            // c is a reference, so saving also blanks the zero bytes in the project's own records.
            for (char& ch : c.cas)
                if (ch == '\0') ch = ' ';
            text += casLine(c);
        }
        return writeText(state.listfile, text, messages);
    }
    default:
        return true;
    }
}

} // namespace tarven
