// The free-format record reader of trnk.in.
//
// The text is a sequence of lines (a line end is LF; a CR before it counts as
// a blank). A header line is taken whole and ignored. A record starts on the
// next line and takes its items in order: values are separated by blanks,
// tabs, a comma (with blanks around it) or a line end; a line that holds too
// few values continues on the next; what follows the last item on its line
// is ignored. No value between two commas, before a first comma or after a
// comma that ends its line leaves its item 0. Integer items hold digits with an optional sign and must fit a
// 32-bit integer; real items take the integer, decimal and exponent forms
// (E, e, D or d) and must be finite. Anything else, and the end of the text
// before a record is complete, stop the run as an input error naming the
// line and the record.
#pragma once

#include <cstdint>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace trnk {

class FreeFormatReader {
public:
    explicit FreeFormatReader(std::string_view text) : text_(text) {}

    // One item of a record: the kind to read and where to store it.
    struct Item {
        std::int32_t* integer = nullptr;
        double* real = nullptr;
    };
    static Item integer(std::int32_t& v) { return {&v, nullptr}; }
    static Item real(double& v) { return {nullptr, &v}; }

    // Skips `count` header lines; `before` names the record they precede.
    void headers(int count, std::string_view before);
    // Reads one record into its items (each set to 0 first).
    void record(std::string_view name, std::span<const Item> items);
    void record(std::string_view name, std::initializer_list<Item> items) {
        record(name, std::span<const Item>(items.begin(), items.size()));
    }

    // Line (from 1) of the record read last, for messages about its values.
    int recordline() const { return recordline_; }

    // Throws the input error "<where>: <fault>" for the record read last.
    [[noreturn]] void fault(std::string_view name, const std::string& what) const;

private:
    bool atend() const { return pos_ >= text_.size(); }
    void nextline(); // moves past the current line end
    [[noreturn]] void endoffile(std::string_view name) const;

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1; // line of `pos_`
    int recordline_ = 0;
};

// Texts of a value, for messages (at most 40 characters, control characters
// shown as '?').
std::string shownvalue(std::string_view token);

} // namespace trnk
