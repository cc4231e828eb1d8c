/*
 * Steps through and searches an SQLite table in rowid order, holding one row as the current
 * record. Every movement and search goes through move, which builds a single query relative to the
 * remembered rowid and replaces the rowid and the cached entry only when a row comes back.
 * Substring searches call a C++ function that open registers on the connection, so the comparison
 * follows the program's code page and not SQLite's own rules.
 */
#include "properties/smilesdb.h"

#include "core/reportoutput.h"
#include "core/textutil.h"
#include "platform/codepage.h"

#include <sqlite3.h>

namespace tarven {

std::string dataSetCas(std::string_view cas) {
    std::string t(trimends(cas, " \t"));
    const std::size_t dash = t.find('-');
    const std::size_t p = dash == std::string::npos ? 0 : dash + 1; // 1-based, 0 for none
    // With a dash, p is its position counted from 1: "71-43-2" has p = 3 and gets four zeros,
    // giving "000071-43-2". A dash at position 7 or later leaves the text as it is.
    if (p < 7) t.insert(0, 7 - p, '0');
    return t;
}

namespace {

// A column name cannot be bound as a parameter, so it is joined into the SQL; taking it from these
// literals keeps caller text out of the statement.
const char* columnName(SmilesField f) {
    switch (f) {
    case SmilesField::casno: return "CASNO";
    case SmilesField::chemname: return "CHEMNAME";
    case SmilesField::smiles: return "SMILES";
    }
    return "CASNO";
}

// Owns a prepared statement so that every return path finalizes it; sqlite3_close refuses to close
// a connection that still has open statements. After a failed prepare the pointer stays null,
// which ok reports and sqlite3_finalize accepts.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) { sqlite3_prepare_v2(db, sql.c_str(), -1, &st_, nullptr); }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return st_ != nullptr; }
    sqlite3_stmt* get() const { return st_; }

private:
    sqlite3_stmt* st_ = nullptr;
};

std::string columnText(sqlite3_stmt* st, int col) {
    const unsigned char* t = sqlite3_column_text(st, col);
    if (!t) return {};
    // The length is asked for after sqlite3_column_text, so it counts the bytes of the UTF-8 form
    // just fetched. A NULL field has already returned as an empty text.
    return utf8ToCp1252(std::string_view(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(st, col))));
}

// contains(field, value, anycase): 1 when the field holds the value (any
// case when anycase is 1), compared in the program's code page. The value is
// the same for every row of a query: its code-page form is kept with the
// statement.
void containsFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::string local;
    const auto* pattern = static_cast<const std::string*>(sqlite3_get_auxdata(ctx, 1));
    if (!pattern) {
        const unsigned char* v = sqlite3_value_text(argv[1]);
        local = v ? utf8ToCp1252(reinterpret_cast<const char*>(v)) : std::string();
        // SQLite owns the copy from here on (and may drop it at once).
        sqlite3_set_auxdata(ctx, 1, new std::string(local), [](void* p) { delete static_cast<std::string*>(p); });
        pattern = &local;
    }
    // Tested before the field is looked at, so an empty value matches even a row whose field is
    // NULL.
    if (pattern->empty()) {
        sqlite3_result_int(ctx, 1);
        return;
    }
    const unsigned char* f = sqlite3_value_text(argv[0]);
    if (!f) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const std::string field = utf8ToCp1252(reinterpret_cast<const char*>(f));
    const bool anyCase = sqlite3_value_int(argv[2]) != 0;
    const bool found = anyCase ? findNoCase(field, *pattern) != std::string_view::npos
                               : field.find(*pattern) != std::string::npos;
    sqlite3_result_int(ctx, found ? 1 : 0);
}

constexpr const char* kContainsFunction = "tarven_contains";

} // namespace

SmilesDataSet::SmilesDataSet() = default;
SmilesDataSet::~SmilesDataSet() { close(); }

void SmilesDataSet::close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    current_.reset();
    rowid_ = 0;
}

bool SmilesDataSet::open(const std::string& path, std::string& error) {
    // The old data set goes first, so a failed open leaves nothing open.
    close();
    sqlite3* db = nullptr;
    // Without the create flag a missing file is an error and no empty database is made in its
    // place.
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails; it carries the message
        // and still has to be closed.
        error = path + ": cannot be opened (" + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + ")";
        if (db) sqlite3_close(db);
        return false;
    }
    {
        // Preparing is enough to prove that the table and its three columns exist. The statement
        // is never stepped, so an empty table passes.
        Statement check(db, "SELECT CASNO, CHEMNAME, SMILES FROM SMILECAS LIMIT 1");
        if (!check.ok()) {
            // The message belongs to the connection, so it is copied before the close.
            error = path + ": no SMILES data set (" + sqlite3_errmsg(db) + ")";
            sqlite3_close(db);
            return false;
        }
    }
    if (sqlite3_create_function_v2(db, kContainsFunction, 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   containsFunction, nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = path + ": cannot be searched (" + sqlite3_errmsg(db) + ")";
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    // The result is not checked: an empty table still opens, just without a current record.
    moveFirst();
    return true;
}

long SmilesDataSet::count() const {
    if (!db_) return 0;
    Statement st(db_, "SELECT COUNT(*) FROM SMILECAS");
    if (!st.ok() || sqlite3_step(st.get()) != SQLITE_ROW) return 0;
    return static_cast<long>(sqlite3_column_int64(st.get(), 0));
}

long SmilesDataSet::position() const {
    if (!db_ || !current_) return -1;
    // Rowids may have gaps, so the rows before the current one are counted: with rowids 3, 7 and
    // 9, row 7 is at position 1.
    Statement st(db_, "SELECT COUNT(*) FROM SMILECAS WHERE rowid < ?1");
    if (!st.ok()) return -1;
    sqlite3_bind_int64(st.get(), 1, rowid_);
    if (sqlite3_step(st.get()) != SQLITE_ROW) return -1;
    return static_cast<long>(sqlite3_column_int64(st.get(), 0));
}

bool SmilesDataSet::move(Step step, const SmilesCriterion* c) {
    error_.clear();
    if (!db_) {
        error_ = "the SMILES data set is not open";
        return false;
    }
    // The constant condition lets each further one be added with AND. ?1 is always the current
    // rowid and ?2 the search value.
    std::string sql = "SELECT rowid, CASNO, CHEMNAME, SMILES FROM SMILECAS WHERE 1";
    if (c && c->match == SmilesMatch::equals) sql += std::string(" AND ") + columnName(c->field) + " = ?2";
    if (c && c->match == SmilesMatch::contains)
        sql += std::string(" AND ") + kContainsFunction + "(" + columnName(c->field) + ", ?2, " +
               (c->field == SmilesField::chemname ? "1" : "0") + ")";
    if (step == Step::next) sql += " AND rowid > ?1";
    if (step == Step::previous) sql += " AND rowid < ?1";
    // Going back needs descending order so that the limit keeps the nearest row: from 9 among 3, 7
    // and 9 it yields 7, not 3.
    sql += (step == Step::last || step == Step::previous) ? " ORDER BY rowid DESC LIMIT 1" : " ORDER BY rowid LIMIT 1";

    Statement st(db_, sql);
    if (!st.ok()) {
        error_ = sqlite3_errmsg(db_);
        return false;
    }
    if (step == Step::next || step == Step::previous) sqlite3_bind_int64(st.get(), 1, rowid_);
    // Declared outside the if because SQLITE_STATIC makes SQLite read this buffer in place; it
    // must stay alive and unchanged while the statement is stepped.
    std::string value;
    if (c) {
        value = cp1252ToUtf8(c->value);
        sqlite3_bind_text(st.get(), 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    }
    const int rc = sqlite3_step(st.get());
    // Finding no row is not a failure: error_ stays empty, which lets a caller tell the end of the
    // data from a failed query.
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) {
        error_ = sqlite3_errmsg(db_);
        return false;
    }
    rowid_ = sqlite3_column_int64(st.get(), 0);
    current_ = SmilesEntry{columnText(st.get(), 1), columnText(st.get(), 2), columnText(st.get(), 3)};
    return true;
}

bool SmilesDataSet::moveFirst() { return move(Step::first, nullptr); }
bool SmilesDataSet::moveLast() { return move(Step::last, nullptr); }
// Without a current record a forward move starts at the first row, while a backward move has
// nothing to start from and returns false.
bool SmilesDataSet::moveNext() { return current_ ? move(Step::next, nullptr) : move(Step::first, nullptr); }
bool SmilesDataSet::movePrevious() { return current_ ? move(Step::previous, nullptr) : false; }
bool SmilesDataSet::findFirst(const SmilesCriterion& c) { return move(Step::first, &c); }
bool SmilesDataSet::findNext(const SmilesCriterion& c) { return current_ ? move(Step::next, &c) : move(Step::first, &c); }
bool SmilesDataSet::findPrevious(const SmilesCriterion& c) { return current_ ? move(Step::previous, &c) : false; }

} // namespace tarven
