// A record of a project set's member read, or changed in place, as another
// writer (or a hand) leaves a set.
#pragma once

#include "core/fixedrec.h"
#include "core/records.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tarven::testing {

// Record n (from 1) of the file `path` of records R; a failure is reported
// and a blank record returned when it cannot be read.
template <class R>
R readrecord(const std::string& path, long n) {
    R r;
    RecordFile f;
    Bytes buf(R::recordLength);
    if (!f.open(path, R::recordLength) || !f.read(n, buf)) {
        ADD_FAILURE() << "record " << n << " of " << path << " cannot be read";
        return r;
    }
    unpack(buf, r);
    return r;
}

// Record n of the file `path` of records R, changed by `change` and written back.
template <class R>
void pokerecord(const std::string& path, long n, const std::function<void(R&)>& change) {
    R r = readrecord<R>(path, n);
    change(r);
    RecordFile f;
    Bytes buf(R::recordLength);
    pack(r, buf);
    ASSERT_TRUE(f.open(path, R::recordLength) && f.write(n, buf)) << path;
}

} // namespace tarven::testing
