#include "properties/cas.h"

#include "core/numtext.h"
#include "core/textutil.h"

namespace tarven {

namespace {

// Appends the codes of one dash-free run: pairs from its left, a single
// last character on its own.
void flushRun(std::string& out, std::string_view run) {
    for (std::size_t j = 0; j < run.size(); j += 2) {
        std::string_view item = run.substr(j, 2);
        int code;
        if (item == "00") {
            code = 200;
        } else if (item.size() == 1) {
            code = item == "0" ? 205 : static_cast<int>(roundhalfeven(leadingnumber(item)));
        } else {
            code = (item[0] == '0' ? 100 : 0) + static_cast<int>(roundhalfeven(leadingnumber(item)));
        }
        // A two-character item reads at most 99 (and at least -9 for "-"
        // free runs such as "+9"); keep the code a byte whatever the item.
        if (code < 0) code = 0;
        if (code > 255) code = 255;
        out.push_back(static_cast<char>(static_cast<unsigned char>(code)));
    }
}

} // namespace

std::optional<std::string> packCas(std::string_view text) {
    std::string_view t = trimends(text);
    if (t.size() < 10) return std::string(t);
    std::string out(1, '\0'); // placeholder for the length byte
    std::size_t runStart = 0;
    for (std::size_t i = 0; i <= t.size(); ++i) {
        if (i == t.size() || t[i] == '-') {
            flushRun(out, t.substr(runStart, i - runStart));
            if (i < t.size()) out.push_back(static_cast<char>(kCasDashCode));
            runStart = i + 1;
        }
    }
    if (out.size() > kCasFieldWidth) return std::nullopt;
    out[0] = static_cast<char>(static_cast<unsigned char>(kCasPackedBase + out.size()));
    return out;
}

std::string unpackCas(std::string_view field) {
    std::string f(field);
    for (char& c : f)
        if (c == '\0') c = ' ';
    if (f.size() <= 3) return {};
    auto first = static_cast<unsigned char>(f[0]);
    if (first <= kCasPackedBase) return f;
    std::size_t last = first - kCasPackedBase; // position of the last code, from 1
    if (last > f.size()) last = f.size();
    std::string out;
    for (std::size_t i = 1; i < last; ++i) {
        auto c = static_cast<unsigned char>(f[i]);
        if (c == kCasDashCode) out += '-';
        else if (c == 200) out += "00";
        else if (c == 205) out += '0';
        else if (c >= 100) out += '0' + std::to_string(c - 100);
        else out += std::to_string(c);
    }
    return out;
}

bool casconvert(int mode, std::string& text, std::string& packed) {
    if (mode == 0) {
        text = std::string(trimends(text));
        auto p = packCas(text);
        packed = p ? *p : std::string(kCasFieldWidth, ' ');
        return p.has_value();
    }
    for (char& c : packed)
        if (c == '\0') c = ' ';
    text = unpackCas(packed);
    return true;
}

} // namespace tarven
