// Reading a text file as a sequence of list items: items are separated by
// commas or line ends, leading blanks are skipped, a text item may be enclosed
// in double quotes (and may then hold commas), numbers are written in decimal
// or exponent notation. How the items are split into lines does not matter.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarven::unifac {

class ListItemReader {
public:
    // The text is referenced, not copied: it must outlive the reader.
    explicit ListItemReader(std::string_view text) : text_(text) {}

    // Reads the next item as text: a quoted item without its quotes, else the
    // item with trailing blanks removed. Returns false (with `error` set) at
    // the end of the data or on a malformed item.
    bool text(std::string& out, std::string& error);
    // Reads the next item as a number. An empty item reads as 0; anything
    // that is not a whole number text (after trimming blanks) is an error.
    bool number(double& out, std::string& error);
    // A number that must be integral and within [lo, hi].
    bool integer(long& out, long lo, long hi, std::string& error);

    // Line (from 1) of the item read last; for messages.
    int line() const { return itemLine_; }
    // Number of items read so far.
    long count() const { return count_; }

private:
    bool next(std::string& out, std::string& error);

    std::string_view text_;
    std::size_t pos_ = 0;
    int lineNo_ = 1;
    int itemLine_ = 1;
    long count_ = 0;
};

} // namespace tarven::unifac
