// The items of a predecessor project file, for fixture files written by the
// cases.
#pragma once

#include "exchange/mosketfile.h"

#include <map>
#include <sstream>
#include <string>

namespace tarven::exchange {

// The items of a project file. Numbers are written one per line, texts in
// quotes; parms holds as many of the 850 element-block numbers as the file
// is to hold.
struct FileItems {
    std::string title = "\"Test plant\"";
    std::map<int, float> results;       // resultlist slot -> value (others 0)
    std::map<int, std::string> strings; // mosketstrings 1..10 and 15..45
    int parmcount = 850;                // numbers of the element block written
    std::map<int, float> parms;         // parmlist slot -> value (others 0)
    std::map<int, std::string> parmtexts; // parmlist slot -> the item's text, written as it stands
    int tailtexts = 0;                  // texts after the 31 names

    void element(int e, std::initializer_list<std::pair<int, float>> values) {
        for (auto [j, v] : values) parms[MosketFile::slot(e, j)] = v;
    }

    std::string text() const {
        std::ostringstream out;
        out << title << "\r\n";
        for (int r = 1; r <= 160; ++r) out << (results.count(r) ? results.at(r) : 0.0f) << (r % 8 ? "," : "\r\n");
        for (int s = 1; s <= 10; ++s) out << '"' << (strings.count(s) ? strings.at(s) : "") << "\"\r\n";
        for (int p = 1; p <= parmcount; ++p) {
            if (parmtexts.count(p))
                out << parmtexts.at(p) << "\r\n";
            else
                out << "  " << (parms.count(p) ? parms.at(p) : 0.0f) << " \r\n";
        }
        if (parmcount == 850) {
            for (int s = 15; s <= 45; ++s) out << '"' << (strings.count(s) ? strings.at(s) : "") << "\"\r\n";
            for (int i = 0; i < tailtexts; ++i) out << "\"extra " << i << "\"\r\n";
        }
        return out.str();
    }
};

} // namespace tarven::exchange
