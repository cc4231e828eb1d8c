// Fixed-length records as they stand on disk: little-endian 16-bit and 32-bit
// integers, IEEE singles, bytes and blank-padded single-byte texts at given
// offsets, with no gaps. Records are packed and unpacked field by field; a
// struct's memory is never written to a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarven {

using Bytes = std::vector<std::uint8_t>;

// Field access. Every offset is checked against the buffer: a field that does
// not fit throws std::out_of_range, so no record code can read or write past it.
void putByte(std::span<std::uint8_t> buf, std::size_t off, std::uint8_t v);
void putInt16(std::span<std::uint8_t> buf, std::size_t off, std::int16_t v);
void putInt32(std::span<std::uint8_t> buf, std::size_t off, std::int32_t v);
void putSingle(std::span<std::uint8_t> buf, std::size_t off, float v);
void putDouble(std::span<std::uint8_t> buf, std::size_t off, double v);
// Writes `width` bytes: the text cut to the width, padded with blanks.
void putText(std::span<std::uint8_t> buf, std::size_t off, std::size_t width, std::string_view text);

std::uint8_t getByte(std::span<const std::uint8_t> buf, std::size_t off);
std::int16_t getInt16(std::span<const std::uint8_t> buf, std::size_t off);
std::int32_t getInt32(std::span<const std::uint8_t> buf, std::size_t off);
float getSingle(std::span<const std::uint8_t> buf, std::size_t off);
double getDouble(std::span<const std::uint8_t> buf, std::size_t off);
// The full field of `width` bytes, trailing blanks included.
std::string getText(std::span<const std::uint8_t> buf, std::size_t off, std::size_t width);

// A text held at a fixed length: cut when longer, blank-padded when shorter.
std::string fixedText(std::string_view text, std::size_t width);

// Rounds half to even into a 16-bit field, clamped to the field's range.
std::int16_t roundToInt16(double v);

// Sequential packing of a record's fields in order, with the offset kept.
class RecordWriter {
public:
    explicit RecordWriter(std::span<std::uint8_t> buf) : buf_(buf) {}
    RecordWriter& byte(std::uint8_t v) { putByte(buf_, pos_, v); pos_ += 1; return *this; }
    RecordWriter& i16(std::int16_t v) { putInt16(buf_, pos_, v); pos_ += 2; return *this; }
    RecordWriter& i32(std::int32_t v) { putInt32(buf_, pos_, v); pos_ += 4; return *this; }
    RecordWriter& single(float v) { putSingle(buf_, pos_, v); pos_ += 4; return *this; }
    RecordWriter& text(std::string_view t, std::size_t width) { putText(buf_, pos_, width, t); pos_ += width; return *this; }
    std::size_t offset() const { return pos_; }
private:
    std::span<std::uint8_t> buf_;
    std::size_t pos_ = 0;
};

class RecordReader {
public:
    explicit RecordReader(std::span<const std::uint8_t> buf) : buf_(buf) {}
    std::uint8_t byte() { auto v = getByte(buf_, pos_); pos_ += 1; return v; }
    std::int16_t i16() { auto v = getInt16(buf_, pos_); pos_ += 2; return v; }
    std::int32_t i32() { auto v = getInt32(buf_, pos_); pos_ += 4; return v; }
    float single() { auto v = getSingle(buf_, pos_); pos_ += 4; return v; }
    std::string text(std::size_t width) { auto v = getText(buf_, pos_, width); pos_ += width; return v; }
    std::size_t offset() const { return pos_; }
private:
    std::span<const std::uint8_t> buf_;
    std::size_t pos_ = 0;
};

// A random-access file of fixed-length records without a header: record n
// (from 1) starts at byte (n - 1) * length. Opening creates the file empty when
// it does not exist. A record read past the end of the file comes back as
// zero bytes (a blank record).
class RecordFile {
public:
    RecordFile() = default;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    RecordFile(RecordFile&& o) noexcept;
    RecordFile& operator=(RecordFile&& o) noexcept;
    ~RecordFile();

    // Opens for reading and writing (created when missing); false on failure,
    // with the reason in error().
    bool open(const std::string& path, std::size_t recordLength);
    // Opens an existing file for reading only.
    bool openReadOnly(const std::string& path, std::size_t recordLength);
    void close();
    bool isOpen() const { return f_ != nullptr; }

    std::size_t recordLength() const { return len_; }
    // Number of whole records in the file.
    long count() const;
    // Reads record n (1-based) into buf (at least recordLength bytes). Returns
    // false, with buf zeroed, when the record lies (partly) past the end.
    bool read(long n, std::span<std::uint8_t> buf) const;
    Bytes read(long n) const;
    // Writes record n (1-based); the file grows with zero bytes as needed.
    bool write(long n, std::span<const std::uint8_t> buf);
    bool flush();
    const std::string& path() const { return path_; }
    const std::string& error() const { return err_; }

private:
    std::FILE* f_ = nullptr;
    std::size_t len_ = 0;
    std::string path_;
    std::string err_;
};

// A name part of 16 hex digits unique to this run and call (the process, the
// clock, a random number and a counter go into it): the temporary files of
// two runs writing the same file at once never share a name.
std::string uniquefiletoken();

// Whole-file helpers used by the savers: write the new content beside the old
// file, under a temporary name of its own (path + ".~" + a unique token), and
// rename it into place, so a failed write leaves the old file intact and two
// runs writing the same file at once each finish their own write.
bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> data, std::string* error = nullptr);
bool readWholeFile(const std::string& path, Bytes& out, std::string* error = nullptr);

} // namespace tarven
