// SMILESRIP.TXT (the SMILES fragment table) from smiles_fragments.tsv, and the
// SMILES data set smilecas.db (SQLite, table SMILECAS) from smiles_dataset.tsv.
#include "smiles_source.h"
#include "tsv.h"

#include "core/fixedrec.h"
#include "core/textutil.h"
#include "properties/groupcode.h"
#include "properties/smilesdb.h"

#include <sqlite3.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>

namespace tarven::datagen {

namespace {
// The program writes a replacement over the match and pads it with "x":
// whatever a replacement keeps (its characters other than "x") must stand
// where the pattern has the same character, or the row would overwrite the
// bonds and parentheses it means to keep. Head and tail (split at the
// pattern's marker) are compared separately.
bool replacementKeepsPattern(const std::string& pattern, const std::string& repl) {
    // The order of the tests matters: a pattern holding "-)" also holds "-", so the longer marker
    // is looked for first. For "C(-)O" the marker is "-)", which leaves the head "C(" and the tail
    // "O"; testing "-" first would push the parenthesis into the tail. A pattern with none of the
    // three has no marker and is compared as one piece.
    const std::string mark = pattern.find("-)") != std::string::npos ? "-)"
                             : pattern.find('2') != std::string::npos ? "2"
                             : pattern.find('-') != std::string::npos ? "-"
                                                                      : "";
    // Splits at the first marker and drops the marker itself. A text without it is all head with
    // an empty tail, so a replacement that leaves out the marker has to fit into the pattern's
    // head alone.
    auto parts = [&](const std::string& t) {
        const std::size_t at = mark.empty() ? std::string::npos : t.find(mark);
        if (at == std::string::npos) return std::pair<std::string, std::string>{t, ""};
        return std::pair<std::string, std::string>{t.substr(0, at), t.substr(at + mark.size())};
    };
    // A shorter replacement passes, since the rest is padding, but a longer one is refused before
    // p[i] could run past the end. With the pattern part "C(=O", "x(" passes, while "(x" fails
    // because "(" would land on "C".
    auto keeps = [](const std::string& p, const std::string& r) {
        if (r.size() > p.size()) return false;
        for (std::size_t i = 0; i < r.size(); ++i)
            if (r[i] != 'x' && r[i] != p[i]) return false;
        return true;
    };
    const auto [ph, pt] = parts(pattern);
    const auto [rh, rt] = parts(repl);
    return keeps(ph, rh) && keeps(pt, rt);
}
} // namespace

// Placing published subgroup 70 at 9 pushes 9-69 up by one, so 9 becomes 10 and 69 becomes 70, and
// from 71 on the two numberings agree again. Zero, negative numbers and the gaps 85-93, 95 and 96
// fall through to 0.
int programGroup(int s) {
    if (s >= 1 && s <= 8) return s;
    if (s == 70) return 9;
    if (s >= 9 && s <= 69) return s + 1;
    if (s >= 71 && s <= 84) return s;
    switch (s) {
    case 94: return 98;
    case 97: return 87;
    case 98: return 88;
    case 99: return 89;
    default: return 0;
    }
}

SmilesFragTable readSmilesFragments(const Context& ctx) {
    auto table = TsvTable::read(ctx.source(kSmilesFragmentSource), {"group", "pattern", "replacement", "before", "after", "note"});
    SmilesFragTable out(1);
    for (const auto& row : table.rows()) {
        // Element 0 is counted in size(), so before the k-th row is added the size is k; exactly
        // kMaxSmilesFrags rows are accepted and the next one fails.
        if (out.size() > static_cast<std::size_t>(kMaxSmilesFrags))
            row.fail("more than " + std::to_string(kMaxSmilesFrags) + " fragment rows");
        smilesfragrec r;
        r.group = static_cast<std::int16_t>(row.integer("group", 1, kCodeGroupMax));
        const std::string& pattern = row.text("pattern");
        const std::string& repl = row.text("replacement");
        if (pattern.empty() || pattern.size() > kSmilesFragSmilesWidth) row.fail("the pattern must have 1 to 15 characters");
        if (repl.size() > kSmilesFragNameWidth) row.fail("the replacement must have at most 12 characters");
        if (pattern.find(' ') != std::string::npos || repl.find(' ') != std::string::npos)
            row.fail("a pattern or replacement cannot hold blanks (the program trims them)");
        if (!replacementKeepsPattern(pattern, repl))
            row.fail("the replacement \"" + repl + "\" moves or changes characters of the pattern \"" + pattern + "\"");
        r.smiles = fixedText(pattern, kSmilesFragSmilesWidth);
        r.name = fixedText(repl, kSmilesFragNameWidth);
        // The bounds 0 to 255 are what keeps the narrowing to one byte from wrapping.
        r.codebefore = static_cast<std::uint8_t>(row.integer("before", 0, 255));
        r.codeafter = static_cast<std::uint8_t>(row.integer("after", 0, 255));
        out.push_back(r);
    }
    // Filled in last because the row count is known only now; it excludes element 0 itself.
    out[0].group = static_cast<std::int16_t>(out.size() - 1);
    return out;
}

namespace {

// Writes the row count, then one tab-separated CRLF line per row with its 1-based position as the
// second field. The padding of the fixed-width texts is trimmed off again.
void writeFragmentFile(const Context& ctx) {
    const SmilesFragTable t = readSmilesFragments(ctx);
    std::string text = std::to_string(t.size() - 1) + "\r\n";
    for (std::size_t i = 1; i < t.size(); ++i) {
        const smilesfragrec& r = t[i];
        text += std::to_string(r.group) + "\t" + std::to_string(i) + "\t" + std::string(trimright(r.smiles)) + "\t" + std::string(trimright(r.name)) + "\t" +
                std::to_string(r.codebefore) + "\t" + std::to_string(r.codeafter) + "\r\n";
    }
    ctx.writeData(kSmilesFragFileName, text);
}

// Closes the connection when an exception leaves writeDataSet. Whoever closes it by hand must set
// db to null, or it would be closed twice.
struct Db {
    sqlite3* db = nullptr;
    ~Db() {
        if (db) sqlite3_close(db);
    }
};

// The message belongs to SQLite, so it is copied into a string before sqlite3_free releases it.
void exec(sqlite3* db, const char* sql, const std::string& path) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        std::string why = msg ? msg : "unknown error";
        sqlite3_free(msg);
        throw DataError(path + ": " + why);
    }
}

// Builds the database under a temporary name and renames it at the end, so a bad row leaves the
// data set of an earlier run in place.
void writeDataSet(const Context& ctx) {
    auto table = TsvTable::read(ctx.source("smiles_dataset.tsv"), {"cas", "name", "smiles"});
    const std::string path = ctx.dataDir + kSmilesDataSetName;
    const std::string tmp = path + ".new";
    // A leftover from a stopped run would already hold the table and make CREATE TABLE fail. A
    // missing file is no error here.
    std::filesystem::remove(tmp);
    Db db;
    if (sqlite3_open_v2(tmp.c_str(), &db.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        throw DataError(tmp + ": cannot be created");
    exec(db.db, "CREATE TABLE SMILECAS (CASNO TEXT NOT NULL, CHEMNAME TEXT NOT NULL, SMILES TEXT NOT NULL)", tmp);
    // One transaction around the inserts and the index spares SQLite a commit per row.
    exec(db.db, "BEGIN", tmp);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db.db, "INSERT INTO SMILECAS (CASNO, CHEMNAME, SMILES) VALUES (?1, ?2, ?3)", -1, &st, nullptr) != SQLITE_OK)
        throw DataError(tmp + ": " + sqlite3_errmsg(db.db));
    std::set<std::string> seen;
    try {
        for (const auto& row : table.rows()) {
            const std::string cas = dataSetCas(row.text("cas"));
            if (row.text("cas").empty() || row.text("smiles").empty()) row.fail("a row needs a CAS number and a SMILES string");
            // Duplicates are judged on the text dataSetCas returns, which is also what gets
            // stored, so two spellings that it turns into the same text count as one number.
            if (!seen.insert(cas).second) row.fail("CAS number " + row.text("cas") + " listed twice");
            // A statement that has been stepped must be reset before it takes new bindings; on the
            // first row this does nothing.
            sqlite3_reset(st);
            sqlite3_bind_text(st, 1, cas.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, row.text("name").c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, row.text("smiles").c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) != SQLITE_DONE) row.fail(std::string("cannot be stored: ") + sqlite3_errmsg(db.db));
        }
    } catch (...) {
        // The statement has to go before Db's destructor runs, because sqlite3_close refuses a
        // connection that still has an open statement.
        sqlite3_finalize(st);
        throw;
    }
    sqlite3_finalize(st);
    exec(db.db, "CREATE INDEX SMILECAS_CASNO ON SMILECAS (CASNO)", tmp);
    exec(db.db, "COMMIT", tmp);
    // Closed before the rename so that SQLite has let go of the file, and set to null so that the
    // destructor does not close it again.
    sqlite3_close(db.db);
    db.db = nullptr;
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) throw DataError(path + ": cannot be written (" + ec.message() + ")");
}

} // namespace

void generateSmilesFiles(const Context& ctx) {
    writeFragmentFile(ctx);
    writeDataSet(ctx);
}

} // namespace tarven::datagen
