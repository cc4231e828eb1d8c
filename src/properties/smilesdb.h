// Read-only access to the SMILES data set: an SQLite file with the table
// SMILECAS (text fields CASNO, CHEMNAME, SMILES), one row per compound, CAS
// numbers with their first part zero-filled to six digits (000071-43-2). The
// data set keeps a current record and moves through the rows in their stored
// order, as the compound selection window's data control does.
//
// Look-ups take a criterion (a field, a value and how they must match) and
// bind the value as a parameter: no text of the caller ever becomes part of
// the SQL; a quote or any other character in it is only ever data. Texts come
// back in the program's single-byte code page; the file holds UTF-8.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace tarven {

inline constexpr const char* kSmilesDataSetName = "smilecas.db";

struct SmilesEntry {
    std::string casno;
    std::string chemname;
    std::string smiles;
    bool operator==(const SmilesEntry&) const = default;
};

enum class SmilesField { casno, chemname, smiles };

// equals: the field must equal the value exactly. contains: the field must
// hold the value somewhere; CHEMNAME in any case (the code page's letters,
// accented ones included, fold as the report search folds them), CASNO and
// SMILES with exact characters. Every field contains the empty value.
enum class SmilesMatch { equals, contains };

struct SmilesCriterion {
    SmilesField field = SmilesField::casno;
    std::string value; // code-page text
    SmilesMatch match = SmilesMatch::equals;
};

// The data-set form of a CAS text: trimmed, and zeros put in front until its
// first "-" is the 7th character (a text without "-" is filled to 7
// characters). An empty text gives "0000000", which names no compound.
std::string dataSetCas(std::string_view cas);
inline constexpr const char* kNoDataSetCas = "0000000";

class SmilesDataSet {
public:
    SmilesDataSet();
    ~SmilesDataSet();
    SmilesDataSet(const SmilesDataSet&) = delete;
    SmilesDataSet& operator=(const SmilesDataSet&) = delete;

    // Opens the file read-only and moves to its first record. A missing file,
    // one that is not an SQLite database or one without the SMILECAS table
    // returns false with the reason in `error` (the data set stays closed).
    bool open(const std::string& path, std::string& error);
    void close();
    bool isOpen() const { return db_ != nullptr; }

    // The current record; nothing when the table is empty or closed.
    const std::optional<SmilesEntry>& current() const { return current_; }
    // Zero-based position of the current record in the stored order; -1 without one.
    long position() const;
    long count() const;

    // Moves; false (and the current record unchanged) when there is no such
    // record: past the end, before the start, or an empty table.
    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();

    // The first record (in stored order) meeting the criterion; the next one
    // after the current record; the last one before it. False, with the
    // current record unchanged, when none does. Each is one query, however
    // many rows it passes.
    bool findFirst(const SmilesCriterion& c);
    bool findNext(const SmilesCriterion& c);
    bool findPrevious(const SmilesCriterion& c);

    // The reason of the last failure of a query (empty when there was none).
    const std::string& lastError() const { return error_; }

private:
    enum class Step { first, last, next, previous };
    bool move(Step step, const SmilesCriterion* c);

    sqlite3* db_ = nullptr;
    std::int64_t rowid_ = 0;
    std::optional<SmilesEntry> current_;
    std::string error_;
};

} // namespace tarven
