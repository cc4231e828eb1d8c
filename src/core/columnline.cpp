#include "core/columnline.h"

#include "core/numtext.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

namespace tarven {

void writecolumn(std::string& line, long column, std::string_view text) {
    if (column < 1 || static_cast<std::size_t>(column) > line.size()) return;
    const auto from = static_cast<std::size_t>(column - 1);
    const std::size_t n = std::min(text.size(), line.size() - from);
    line.replace(from, n, text.substr(0, n));
}

void writebefore(std::string& line, long column, std::string_view text, long next) {
    const long room = std::max(0L, next - 1 - column);
    writecolumn(line, column, text.substr(0, std::min(text.size(), static_cast<std::size_t>(room))));
}

namespace {

bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The form of a number written in t from `from`: an optional sign, digits
// with at most one point, an optional exponent (a letter E, e, D or d, an
// optional sign and digits). Nothing when t holds no such number there.
struct NumberForm {
    std::size_t end = 0;  // just past the number
    bool minus = false;
    int intdigits = 0;    // digits before the point
    int places = 0;       // digits after it
    char letter = 0;      // the exponent's letter, 0 without one
    bool plus = false;    // the exponent's "+" is written
    int expdigits = 0;
};
std::optional<NumberForm> numberat(std::string_view t, std::size_t from) {
    NumberForm f;
    std::size_t i = from;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) f.minus = t[i++] == '-';
    while (i < t.size() && digit(t[i])) ++i, ++f.intdigits;
    if (i < t.size() && t[i] == '.')
        for (++i; i < t.size() && digit(t[i]);) ++i, ++f.places;
    if (f.intdigits + f.places == 0) return std::nullopt;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
        std::size_t j = i + 1;
        bool plus = false;
        if (j < t.size() && (t[j] == '-' || t[j] == '+')) plus = t[j++] == '+';
        std::size_t k = j;
        while (k < t.size() && digit(t[k])) ++k;
        if (k > j) {
            f.letter = t[i];
            f.plus = plus;
            f.expdigits = static_cast<int>(k - j);
            i = k;
        }
    }
    f.end = i;
    return f;
}

// The mask that writes a magnitude in exponent form with one digit before
// the point (none when `lead` is false) and up to `places` after it (their
// trailing zeros left out).
std::string exponentmask(bool lead, int places, char letter, bool plus, int expdigits) {
    std::string mask = lead ? "0" : "";
    if (places > 0 || !lead) mask += "." + std::string(static_cast<std::size_t>(places), '#');
    mask += letter == 'E' || letter == 'D' ? 'E' : 'e';
    mask += plus ? '+' : '-';
    return mask + std::string(static_cast<std::size_t>(std::max(1, expdigits)), '0');
}

} // namespace

std::string fittedfigure(std::string_view text, std::size_t room) {
    std::string whole(text);
    while (!whole.empty() && whole.back() == ' ') whole.pop_back();
    if (whole.size() <= room) return whole;
    // The figure the text ends in: closing marks may follow it, and it
    // stands at the start or after a blank, a tab, "(", "[", "=" or "$",
    // never inside a word ("MH-2").
    std::size_t end = whole.size();
    while (end > 0 && (whole[end - 1] == ')' || whole[end - 1] == ']' || whole[end - 1] == '%')) --end;
    constexpr std::string_view before = " \t([=$";
    std::optional<NumberForm> form;
    std::size_t begin = 0;
    for (std::size_t p = 0; p < end && !form; ++p) {
        if (p > 0 && before.find(whole[p - 1]) == std::string_view::npos) continue;
        const std::optional<NumberForm> f = numberat(std::string_view(whole).substr(0, end), p);
        if (f && f->end == end) {
            form = f;
            begin = p;
        }
    }
    if (!form) return whole;
    const std::size_t others = whole.size() - (end - begin);
    if (others >= room) return whole;
    const std::size_t space = room - others;
    const double v = leadingnumber(std::string_view(whole).substr(begin, end - begin));
    if (!std::isfinite(v)) return whole;
    const double mag = std::fabs(v);
    const std::string sign = form->minus ? "-" : "";
    std::string fitted;
    const auto fits = [&](const std::string& mask) {
        fitted = sign + formatmask(mag, mask);
        // (No point that no digit follows: "1.E+06" is "1E+06".)
        const std::size_t point = fitted.find('.');
        if (point != std::string::npos && (point + 1 == fitted.size() || !digit(fitted[point + 1])) &&
            point > sign.size())
            fitted.erase(point, 1);
        return fitted.size() <= space;
    };
    // Digits of the mantissa go first, from its last; the exponent stays
    // whole. A figure without an exponent that still does not fit with no
    // decimals left is written in exponent form.
    bool found = false;
    if (form->letter != 0) {
        const bool lead = form->intdigits > 0;
        for (int p = form->places - 1; p >= (lead ? 0 : 1) && !found; --p)
            found = fits(exponentmask(lead, p, form->letter, form->plus, form->expdigits));
    } else {
        const std::string lead = form->intdigits > 0 || mag >= 1 ? "0" : "#";
        // (Never so few decimals that the figure rounds to 0.)
        for (int p = form->places - 1; p >= 0 && !found && mag >= 0.5 * std::pow(10.0, -p); --p)
            found = fits(p > 0 ? lead + "." + std::string(static_cast<std::size_t>(p), '#') : std::string("0"));
        for (int p = 6; p >= 0 && !found; --p) found = fits(exponentmask(true, p, 'E', true, 2));
    }
    if (!found) return whole;
    return whole.substr(0, begin) + fitted + whole.substr(end);
}

namespace {

// The named format "scientific" as the picture it stands for.
std::string picture(std::string_view mask) {
    std::string lower(mask);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "scientific" ? std::string("0.00E+00") : std::string(mask);
}

bool exponentat(std::string_view t, std::size_t i) {
    return i + 2 < t.size() && (t[i] == 'E' || t[i] == 'e') && (t[i + 1] == '+' || t[i + 1] == '-') &&
           (t[i + 2] == '0' || t[i + 2] == '#');
}

// The shortest whole form of a magnitude: one digit, the letter, the
// exponent's sign and two digits at least ("4E-06").
std::string shortestfigure(double mag, char letter) {
    std::string t = formatmask(mag, letter == 'e' ? "0e+00" : "0E+00");
    if (const std::size_t point = t.find('.'); point != std::string::npos) t.erase(point, 1);
    return t;
}

} // namespace

FigureMask::FigureMask(std::string_view given, Written written)
    : mask_(given), number_(written == Written::Number) {
    const std::string mask = picture(given);
    // The first section: its text before the figure (head), the figure's
    // picture (from the first digit or point on, while digits, points and
    // group marks follow, then an exponent with its digits) and the text
    // after it (tail). A mask with more sections keeps the mask's own text;
    // a later section that holds no figure ("##.###### g/s; " would write a
    // negative value as a blank) gives way to the first, so that no figure
    // is left out.
    const std::size_t semicolon = mask.find(';');
    if (semicolon != std::string::npos) {
        if (mask.find_first_of("0#", semicolon) != std::string::npos) return;
        mask_ = NumberMask(std::string_view(mask).substr(0, semicolon));
    }
    const std::string_view first = std::string_view(mask).substr(0, semicolon);
    constexpr std::string_view digits = "0#.,";
    const std::size_t from = first.find_first_of("0#.");
    if (from == std::string_view::npos) return;
    std::size_t to = from;
    while (to < first.size() && digits.find(first[to]) != std::string_view::npos) ++to;
    const std::size_t digitsend = to;
    // An exponent, perhaps after blanks ("#.## E+00"), belongs to the figure.
    std::size_t e = to;
    while (e < first.size() && first[e] == ' ') ++e;
    if (exponentat(first, e)) {
        exponent_ = true;
        letter_ = first[e];
        to = e + 2;
        while (to < first.size() && (first[to] == '0' || first[to] == '#')) ++to;
    }
    head_ = std::string(first.substr(0, from));
    body_ = std::string(first.substr(from, to - from));
    tail_ = std::string(first.substr(to));
    width_ = first.size();
    fitting_ = true;
    percent_ = first.find('%') != std::string_view::npos;
    const std::string_view number = first.substr(from, digitsend - from);
    const std::size_t point = number.find('.');
    if (point != std::string_view::npos)
        for (std::size_t i = point + 1; i < number.size(); ++i) places_ += number[i] == '0' || number[i] == '#';
    if (!exponent_) least_ = std::pow(10.0, -places_);
    // A number writes a 0 before its point where the mask has no "0" there.
    const std::string_view before = number.substr(0, std::min(point, number.size()));
    slot_ = width_ + (number_ && point != std::string_view::npos && before.find('0') == std::string_view::npos ? 1 : 0);
}

std::string FigureMask::text(const NumberMask& mask, double v, bool single) const {
    if (number_) return single ? mask.number(static_cast<float>(v)) : mask.number(v);
    return single ? mask.figure(static_cast<float>(v)) : mask.figure(v);
}

std::string FigureMask::print(double v, bool single) const {
    if (!fitting_ || !std::isfinite(v) || v == 0) return text(mask_, v, single);
    // (A percent mask writes a hundred times the value.)
    const double shown = std::fabs(percent_ ? 100 * v : v);
    const std::string sign = v < 0 ? "-" : "";
    auto render = [&](std::string_view body) { return text(NumberMask(body), shown, single); };
    // The figure as the mask writes it; a value below the mask's last place
    // (which it would write "." or "0.0000") in exponent form, as many
    // digits as it has.
    std::string figure;
    if (exponent_ || shown >= least_) {
        figure = sign + render(body_);
    } else {
        figure = sign + (single ? formatmask(static_cast<float>(shown), "0.######E-00")
                                : formatmask(shown, "0.##############E-00"));
        // (No point that no digit follows: "3.E-05" is "3E-05".)
        if (const std::size_t point = figure.find(".E"); point != std::string::npos) figure.erase(point, 1);
    }
    // The figure's slot is the mask's width: where it is wider, it takes
    // the blanks the mask has before it (one of them stays, to keep it apart
    // from what stands before), then gives up digits of its mantissa, never
    // of its exponent.
    std::string head = head_;
    auto whole = [&] { return head.size() + figure.size() + tail_.size(); };
    if (whole() > slot_) {
        std::size_t blanks = 0;
        while (blanks < head.size() && head[blanks] == ' ') ++blanks;
        const std::size_t spare = blanks > 0 ? blanks - 1 : 0;
        head.erase(0, std::min(spare, whole() - slot_));
    }
    if (whole() > slot_) {
        const std::size_t others = head.size() + tail_.size();
        const std::size_t room = slot_ > others ? slot_ - others : 0;
        std::string fitted;
        if (exponent_) {
            // Fewer places of the mask's own picture.
            std::string body = body_;
            for (int p = places_; p > 0 && fitted.empty(); --p) {
                const std::size_t last = body.find_last_of("0#", body.find_first_of("Ee") - 1);
                body.erase(last, 1);
                std::string t = sign + render(body);
                if (p == 1)
                    if (const std::size_t point = t.find('.'); point != std::string::npos) t.erase(point, 1);
                if (t.size() <= room) fitted = t;
            }
        } else {
            // Fewer places of the mask's own picture (its "0" places kept
            // as zeros), while the value shows in it; then fewer digits of
            // the figure as it stands, going over to the exponent form.
            std::string body = body_;
            const std::size_t point = body.find('.');
            const bool places = point != std::string::npos && shown >= least_;
            // (Never so few that the value shows as 0: it needs a place of
            // its first digit.)
            for (int p = places ? places_ : 0; p > 0 && fitted.empty() && shown >= std::pow(10.0, 1 - p); --p) {
                body.erase(body.find_last_of("0#"), 1);
                const std::string t = sign + render(body);
                if (t.size() <= room) fitted = t;
            }
            if (fitted.empty()) {
                const std::string t = fittedfigure(figure, room);
                if (t.size() <= room) fitted = t;
            }
        }
        // Where not even one digit of the mantissa fits, the shortest whole
        // form stands, wider than the mask.
        figure = fitted.empty() ? sign + shortestfigure(shown, exponent_ ? letter_ : 'E') : fitted;
    }
    return head + figure + tail_;
}

std::string maskfigure(double v, std::string_view mask) { return FigureMask(mask).apply(v); }
std::string maskfigure(float v, std::string_view mask) { return FigureMask(mask).apply(v); }
std::string masknumber(double v, std::string_view mask) { return FigureMask(mask, FigureMask::Written::Number).apply(v); }
std::string masknumber(float v, std::string_view mask) { return FigureMask(mask, FigureMask::Written::Number).apply(v); }

void writefigure(std::string& line, long column, std::string_view text, long next) {
    const long room = std::max(1L, next - 1 - column);
    writecolumn(line, column, fittedfigure(text, static_cast<std::size_t>(room)));
}

std::string columnline(std::size_t width, std::initializer_list<ColumnText> texts) {
    std::string line(width, ' ');
    for (const ColumnText& t : texts) writecolumn(line, t.column, t.text);
    return line;
}

} // namespace tarven
