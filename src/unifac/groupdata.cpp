/*
 * Loads the UNIFAC group data into one set of tables and answers which main-group pairs lack a
 * real interaction parameter. The text file is read first and fills both the group table and the
 * fragment slots; the fragment records then overwrite the slots they cover, and from group 90 on
 * they also replace the group-table entries, so the order of these steps decides which source
 * wins. The pack and unpack functions mirror each other field by field. The lookups at the end
 * only read the finished tables, and naming a pair relies on the order in which the pair search
 * stored its two groups.
 */
#include "groupdata.h"

#include "core/fixedrec.h"
#include "core/textutil.h"
#include "listitems.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace tarven::unifac {

namespace {
// A template so that the writers keep a mutable span and the readers a const one. A longer buffer
// is accepted, but only its first `length` bytes are passed on.
template <typename Span>
Span whole(Span buf, std::size_t length) {
    if (buf.size() < length)
        throw std::out_of_range("a buffer of " + std::to_string(buf.size()) + " bytes for a record of " +
                                std::to_string(length) + " bytes");
    return buf.first(length);
}
} // namespace

void packFragRec(const fragrec& rec, std::span<std::uint8_t> buf) {
    RecordWriter w(whole(buf, kFragRecordLength));
    w.text(rec.HMgroupname, kNameWidth).single(rec.HMgroup).single(rec.biorate).single(rec.tlvrate);
    for (float v : rec.fragparams) w.single(v);
    // The single byte of nktab puts the numbers after it at odd offsets (qq at 433, rr at 437), so
    // a record cannot be overlaid with a struct of aligned floats.
    w.single(rec.HMgroup2).single(rec.id).byte(rec.nktab).single(rec.qq).single(rec.rr).single(rec.fmwt);
    w.text(rec.gnam, kNameWidth);
    for (float v : rec.aqrow) w.single(v);
    w.single(rec.fcar).single(rec.fchl);
}

// The reads must follow the order of packFragRec exactly: no field carries a tag, so a swapped
// pair of floats would load without any error.
fragrec unpackFragRec(std::span<const std::uint8_t> buf) {
    RecordReader r(whole(buf, kFragRecordLength));
    fragrec rec;
    rec.HMgroupname = r.text(kNameWidth);
    rec.HMgroup = r.single();
    rec.biorate = r.single();
    rec.tlvrate = r.single();
    for (float& v : rec.fragparams) v = r.single();
    rec.HMgroup2 = r.single();
    rec.id = r.single();
    rec.nktab = r.byte();
    rec.qq = r.single();
    rec.rr = r.single();
    rec.fmwt = r.single();
    rec.gnam = r.text(kNameWidth);
    for (float& v : rec.aqrow) v = r.single();
    rec.fcar = r.single();
    rec.fchl = r.single();
    return rec;
}

// The widths add up to the record length: 12 + 4 + 101 x 4 + 3 x 4 = 432 bytes before frag2consts,
// then 51 x 4 and 102 x 4 make 1044. A change to an array size moves every later field and needs a
// new length constant and newly written files.
void packFragRec2(const fragrec2& rec, std::span<std::uint8_t> buf) {
    RecordWriter w(whole(buf, kFrag2RecordLength));
    w.text(rec.frag2name, kNameWidth).single(rec.pka);
    for (float v : rec.pkarow) w.single(v);
    w.single(rec.pkaadd).single(rec.reserved1).single(rec.reserved2);
    for (float v : rec.frag2consts) w.single(v);
    for (float v : rec.frag2row) w.single(v);
}

fragrec2 unpackFragRec2(std::span<const std::uint8_t> buf) {
    RecordReader r(whole(buf, kFrag2RecordLength));
    fragrec2 rec;
    rec.frag2name = r.text(kNameWidth);
    rec.pka = r.single();
    for (float& v : rec.pkarow) v = r.single();
    rec.pkaadd = r.single();
    rec.reserved1 = r.single();
    rec.reserved2 = r.single();
    for (float& v : rec.frag2consts) v = r.single();
    for (float& v : rec.frag2row) v = r.single();
    return rec;
}

namespace {

bool readFile(const std::string& path, Bytes& data, std::string& error) {
    std::string why;
    if (readWholeFile(path, data, &why)) return true;
    error = path + ": cannot be read" + (why.empty() ? std::string() : " (" + why + ")");
    return false;
}

// The records of a fragment file, unpacked into slots 1 to the count (at most
// 115; later records are ignored). `count` is the number of whole records in
// the file; a missing file or one cut inside a record is an error.
template <typename Rec>
bool readFragments(const std::string& path, std::size_t length, Rec (*unpack)(std::span<const std::uint8_t>),
                   std::array<Rec, kFragSlots>& slots, long& count, std::string& error) {
    Bytes data;
    if (!readFile(path, data, error)) return false;
    // With 873-byte records, 1746 bytes give a count of 2 and 1747 bytes are refused. An empty
    // file passes with a count of 0 and leaves the slots as they were.
    if (data.size() % length != 0) {
        error = path + ": " + std::to_string(data.size()) + " bytes is not a whole number of " +
                std::to_string(length) + "-byte records; the file is damaged";
        return false;
    }
    count = static_cast<long>(data.size() / length);
    const long kept = std::min<long>(count, kFragSlots - 1);
    // Records are numbered from 1 while the bytes start at 0, so record 3 of an 873-byte file
    // begins at byte 1746. Slot 0 is never filled.
    for (long k = 1; k <= kept; ++k)
        slots[static_cast<std::size_t>(k)] =
            unpack(std::span<const std::uint8_t>(data).subspan(static_cast<std::size_t>(k - 1) * length, length));
    return true;
}

bool readText(const std::string& path, UnifacTables& t, std::string& error) {
    Bytes raw;
    if (!readFile(path, raw, error)) return false;
    // The text is a view of the bytes in `raw`, which must stay alive and unchanged while the
    // items are read.
    std::string_view text(reinterpret_cast<const char*>(raw.data()), raw.size());
    ListItemReader in(text);
    auto fail = [&](const std::string& what, const std::string& problem) {
        // Callers pass `error` itself as `problem`. This works because the whole right-hand side
        // is built as a new string before the assignment replaces the old text.
        error = path + ": " + what + ": " + problem;
        return false;
    };

    // The two integers are read only to move the reader on to the first group.
    long lead = 0;
    for (int i = 1; i <= 2; ++i)
        if (!in.integer(lead, -32768, 32767, error)) return fail("leading integer " + std::to_string(i), error);

    GroupTable& g = t.grouptable;
    for (int k = 1; k <= kTextGroups; ++k) {
        const std::string what = "group " + std::to_string(k);
        long main = 0;
        std::string name;
        if (!in.number(g.rr[k], error)) return fail(what + " R", error);
        if (!in.number(g.qq[k], error)) return fail(what + " Q", error);
        // The range check lets the number index the interaction tables and fit the byte in fragrec
        // without loss.
        if (!in.integer(main, 0, kMainGroupSlots - 1, error)) return fail(what + " main group", error);
        if (!in.text(name, error)) return fail(what + " name", error);
        if (!in.number(g.fmwt[k], error)) return fail(what + " molecular weight", error);
        if (!in.number(g.fcar[k], error)) return fail(what + " carbon fraction", error);
        if (!in.number(g.fchl[k], error)) return fail(what + " chlorine fraction", error);
        g.nktab[k] = static_cast<int>(main);
        g.name[k] = name;

        // These values last only in slots the fragment file does not reach: with 60 records there,
        // slots 61 to 90 keep the text's values, narrowed to single precision.
        fragrec& f = t.fragdata[k];
        f.fcar = static_cast<float>(g.fcar[k]);
        f.fchl = static_cast<float>(g.fchl[k]);
        f.fmwt = static_cast<float>(g.fmwt[k]);
        f.gnam = fixedText(name, kNameWidth);
        f.rr = static_cast<float>(g.rr[k]);
        f.qq = static_cast<float>(g.qq[k]);
        f.nktab = static_cast<std::uint8_t>(main);
    }

    // Entries outside these rows and columns keep their initial 0, which gives psi = exp(0) = 1
    // where the general engine takes its parameter from this table.
    for (int m = 1; m <= kTextMainRows; ++m) {
        for (int n = 1; n <= kTextMainCols; ++n) {
            const std::string what = "interaction " + std::to_string(m) + "," + std::to_string(n);
            long flag = 0;
            if (!in.integer(flag, -32768, 32767, error)) return fail(what + " marker", error);
            if (!in.number(t.interactparm[m][n], error)) return fail(what + " parameter", error);
            t.interactflag[m][n] = static_cast<int>(flag);
        }
    }
    return true;
}

} // namespace

bool loadunifac(const std::string& datafolder, UnifacTables& tables, std::string& error) {
    // Loaded into a fresh object, handed over only when every file was good.
    auto t = std::make_unique<UnifacTables>();

    if (!readText(datafolder + "UNIFAC.CH7", *t, error)) return false;

    const std::string fragPath = datafolder + "fragmentdata.CH7";
    long records = 0;
    if (!readFragments(fragPath, kFragRecordLength, unpackFragRec, t->fragdata, records, error)) return false;
    // A file of 120 records gives 115 here and 105 for fragcount; one of 100 records gives 100 for
    // both.
    t->fragrecords = static_cast<int>(std::min<long>(records, kFragSlots - 1));
    t->fragcount = static_cast<int>(std::min<long>(records, kMaxGroupTableGroup));
    // The byte in a record can hold up to 255, but the interaction tables end at 100. Slots past
    // fragrecords need no check, as they hold a main group readText has checked or the default 0.
    for (int k = 1; k <= t->fragrecords; ++k) {
        if (t->fragdata[k].nktab >= kMainGroupSlots) {
            error = fragPath + ": record " + std::to_string(k) + ": main group " +
                    std::to_string(t->fragdata[k].nktab) + " is above " + std::to_string(kMainGroupSlots - 1);
            return false;
        }
    }

    long records2 = 0;
    if (!readFragments(datafolder + "fragmentdata2.CH7", kFrag2RecordLength, unpackFragRec2, t->fragdata2, records2,
                       error))
        return false;

    GroupTable& g = t->grouptable;
    // Group 90 is in both sources and the fragment record wins. With fewer than 90 records the
    // loop does not run and the text's entries stand.
    for (int k = kGroupTableFromFragments; k <= t->fragcount; ++k) {
        const fragrec& f = t->fragdata[k];
        g.rr[k] = f.rr;
        g.qq[k] = f.qq;
        g.nktab[k] = f.nktab;
        g.name[k] = f.HMgroupname;
        g.fmwt[k] = f.fmwt;
        g.fcar[k] = f.fcar;
        g.fchl[k] = f.fchl;
    }

    tables = std::move(*t);
    return true;
}

PairData pairdata(const UnifacTables& tables, int m, int n) {
    // Tested before the bounds, so a main group beyond the table, such as 60 with itself, still
    // counts as published.
    if (m == n) return PairData::published;
    // The table is not square: (10, 48) lies inside it, but (48, 10) is beyond it. The check also
    // keeps the index below in range.
    if (m < 1 || m > kTextMainRows || n < 1 || n > kTextMainCols) return PairData::beyondTable;
    return tables.interactflag[m][n] == kMissingPairMarker ? PairData::unpublished : PairData::published;
}

std::vector<MissingPair> missingpairs(const UnifacTables& tables, std::span<const int> groups) {
    // The first group of each main group, in list order.
    std::vector<int> firsts;
    // Runs parallel to `firsts`: position i in both describes the same main group, so the two must
    // grow together.
    std::vector<int> mains;
    for (int g : groups) {
        if (g < 0 || g >= kGroupSlots) continue;
        const int m = tables.grouptable.nktab[g];
        if (m < 1 || std::find(mains.begin(), mains.end(), m) != mains.end()) continue;
        mains.push_back(m);
        firsts.push_back(g);
    }
    std::vector<MissingPair> out;
    for (std::size_t i = 0; i < mains.size(); ++i) {
        for (std::size_t j = i + 1; j < mains.size(); ++j) {
            // Both directions are looked up because a(m, n) and a(n, m) are separate entries. A
            // main group above 46 paired with a different one is therefore always reported, since
            // at least one direction falls outside the rows.
            const PairData there = pairdata(tables, mains[i], mains[j]);
            const PairData back = pairdata(tables, mains[j], mains[i]);
            if (there == PairData::published && back == PairData::published) continue;
            const bool unpublished = there == PairData::unpublished || back == PairData::unpublished;
            // The lower group number first, whichever mixture named the pair.
            out.push_back({std::min(firsts[i], firsts[j]), std::max(firsts[i], firsts[j]),
                           unpublished ? PairData::unpublished : PairData::beyondTable});
        }
    }
    return out;
}

std::string groupname(const UnifacTables& tables, int group) {
    if (group >= 0 && group < kGroupSlots) {
        // The length 2 is given explicitly because a plain literal would end at its NUL and only
        // blanks would be trimmed. Names taken from fragment records are padded to 12 characters,
        // and one that is blank throughout falls back to the number.
        const std::string_view n =
            trimends(tables.grouptable.name[static_cast<std::size_t>(group)], std::string_view(" \0", 2));
        if (!n.empty()) return std::string(n);
    }
    return "group " + std::to_string(group);
}

// Does not sort the groups itself: the higher number comes first only because missingpairs stores
// it in groupB.
std::string describe(const UnifacTables& tables, const MissingPair& pair) {
    return "no UNIFAC parameters for " + groupname(tables, pair.groupB) + " with " + groupname(tables, pair.groupA) +
           (pair.data == PairData::unpublished ? "" : " (beyond the group data)");
}

} // namespace tarven::unifac
