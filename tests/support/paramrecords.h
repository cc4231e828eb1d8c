// A parameter record as the cases of the parameter database write it.
#pragma once

#include "core/fixedrec.h"
#include "core/paramdb.h"

namespace tarven::testing {

inline paramrec paramrecord(const char* caption, float low = 0, float def = 0, float high = 0, const char* t1 = "",
                            const char* t2 = "") {
    paramrec r;
    r.caption = fixedText(caption, paramrec::captionWidth);
    r.low = low;
    r.defaultvalue = def;
    r.high = high;
    r.text1 = fixedText(t1, paramrec::textWidth);
    r.text2 = fixedText(t2, paramrec::textWidth);
    return r;
}

} // namespace tarven::testing
