// What the printer tests read back from the PDF files the printer writes.
#pragma once

#include <iterator>
#include <regex>
#include <string>

namespace tarven::testing {

// Page objects of a PDF file ("/Type /Page", not the "/Type /Pages" tree).
inline int pdfPageCount(const std::string& pdf) {
    static const std::regex page(R"(/Type\s*/Page(?![a-zA-Z]))");
    return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

} // namespace tarven::testing
