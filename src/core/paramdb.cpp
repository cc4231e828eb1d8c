/*
 * Converts parameter records between their 172-byte stored form and paramrec, and looks up the
 * unit-type names and position lists kept in them. Reads go through record(), which hands the raw
 * bytes to unpack(); write() runs pack() and then flushes. open() or openReadOnly() has to succeed
 * first, since without a file reads give blank records and writes are refused. The unit-type
 * functions share one numbering, in which the list skips type 50.
 */
#include "core/paramdb.h"

#include "core/numtext.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace tarven {

namespace {
void checkLength(std::size_t size) {
    if (size < paramrec::recordLength)
        throw std::out_of_range("a parameter record needs 172 bytes, the buffer has " + std::to_string(size));
}
} // namespace

void pack(const paramrec& r, std::span<std::uint8_t> out) {
    checkLength(out.size());
    RecordWriter w(out.first(paramrec::recordLength));
    w.text(r.caption.str(), paramrec::captionWidth).single(r.low).single(r.defaultvalue).single(r.high);
    w.text(r.text1.str(), paramrec::textWidth).text(r.text2.str(), paramrec::textWidth);
}

void unpack(std::span<const std::uint8_t> in, paramrec& r) {
    checkLength(in.size());
    RecordReader rd(in.first(paramrec::recordLength));
    // Decoding into a fresh record leaves r untouched if a read throws midway. The calls pass no
    // offsets, so their order must match pack() exactly.
    paramrec t;
    t.caption = rd.text(paramrec::captionWidth);
    t.low = rd.single();
    t.defaultvalue = rd.single();
    t.high = rd.single();
    t.text1 = rd.text(paramrec::textWidth);
    t.text2 = rd.text(paramrec::textWidth);
    r = std::move(t);
}

int listposition(std::string_view list, int i) {
    if (i < 1) return 0;
    // Position 2 of " 12  7105" starts at index 3 and reads "  7", giving 7. The size check that
    // follows keeps substr from throwing; a last field cut short is read from the characters left.
    const std::size_t start = static_cast<std::size_t>(i - 1) * 3;
    if (start >= list.size()) return 0;
    // Half to the even neighbour, as a whole-number conversion does; record
    // numbers are 16-bit, so a number beyond them (an exponent form such as
    // "9E9") names the last one, which no file holds.
    return roundToInt16(leadingnumber(list.substr(start, 3)));
}

// Widening 0.1f directly gives about 0.100000001490116; going through the text "0.1" gives the
// double nearest 0.1. Infinities and NaN skip the text step.
double viadecimaltext(float v) {
    if (!std::isfinite(v)) return static_cast<double>(v);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return std::strtod(buf, nullptr);
}

bool ParamDatabase::open(const std::string& datafolder, std::string* error) {
    file_.close();
    readOnly_ = false;
    const std::string path = datafolder + kFileName;
    if (!file_.open(path, paramrec::recordLength)) {
        // errno is copied at once, because later calls may overwrite it before the tests below.
        const int why = errno;
        // A database the user may not change still serves every reader.
        if ((why == EACCES || why == EROFS || why == EPERM) && openReadOnly(datafolder)) return true;
        if (error) *error = file_.error();
        return false;
    }
    return true;
}

bool ParamDatabase::openReadOnly(const std::string& datafolder, std::string* error) {
    file_.close();
    readOnly_ = false;
    if (!file_.openReadOnly(datafolder + kFileName, paramrec::recordLength)) {
        if (error) *error = file_.error();
        return false;
    }
    readOnly_ = true;
    return true;
}

paramrec ParamDatabase::record(long n) const {
    paramrec r;
    std::uint8_t buf[paramrec::recordLength];
    if (!file_.read(n, buf)) return r; // no file, below 1 or past the end: the blank record
    unpack(buf, r);
    return r;
}

const paramrec& ParamDatabase::readparam(long n) {
    parambuf = record(n);
    return parambuf;
}

bool ParamDatabase::write(long n, const paramrec& r, std::string* error) {
    if (n < 1 || n > paramrecord::lastRecord) {
        if (error) *error = "record " + std::to_string(n) + " lies outside 1 to 700";
        return false;
    }
    if (readOnly_) {
        if (error) *error = file_.path() + " is open for reading only";
        return false;
    }
    if (!file_.isOpen()) {
        if (error) *error = std::string(kFileName) + " is not open";
        return false;
    }
    std::uint8_t buf[paramrec::recordLength];
    pack(r, buf);
    // Success is reported only after the flush too, so a failure to push out buffered data reaches
    // the caller.
    if (!file_.write(n, buf) || !file_.flush()) {
        if (error) *error = file_.error().empty() ? "the record could not be written" : file_.error();
        return false;
    }
    return true;
}

// Types above the gap move down one more place: 49 gives 48, 51 gives 49 and 56 gives 54. The loop
// in readunittypelist() must skip the same type, or names and indexes drift apart.
int unittypelistindex(int t) {
    if (t >= 1 && t <= 49) return t - 1;
    if (t >= 51 && t <= 56) return t - 2;
    return -1;
}

std::vector<std::string> readunittypelist(const ParamDatabase& db) {
    std::vector<std::string> out;
    out.reserve(unitTypeListSize);
    for (int t = 1; t <= 56; ++t) {
        if (t == 50) continue;
        out.push_back(db.record(paramrecord::typeBase + t).caption.str());
    }
    return out;
}

std::string unittypename(std::span<const std::string> list, const ParamDatabase& db, int t) {
    if (t >= 57 && t <= 62) return db.record(paramrecord::typeBase + t).caption.str();
    const int i = unittypelistindex(t);
    // Also covers a list shorter than expected, such as one not yet read, which yields the empty
    // name.
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return {};
    return list[static_cast<std::size_t>(i)];
}

} // namespace tarven
