// The two fragment record layouts, checked byte by byte against their offsets.
#include "unifac/groupdata.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

using namespace tarven::unifac;

namespace {
// Little-endian single at an offset, assembled by hand.
float singleAt(const std::vector<std::uint8_t>& b, std::size_t off) {
    // Bytes are taken from the highest offset down, so the byte at `off` ends up lowest whatever
    // the byte order of the host. `at` throws if the four bytes run past the buffer.
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | b.at(off + static_cast<std::size_t>(i));
    return std::bit_cast<float>(v);
}
// Unlike singleAt, this has no bounds check: off + n must stay within the buffer.
std::string textAt(const std::vector<std::uint8_t>& b, std::size_t off, std::size_t n) {
    return std::string(b.begin() + static_cast<long>(off), b.begin() + static_cast<long>(off + n));
}

// Neighbouring fields get different values, so a swapped or shifted field shows up as a wrong
// number. One name is shorter than 12 characters and one longer, to exercise both padding and
// cutting.
fragrec sampleFragRec() {
    fragrec f;
    f.HMgroupname = "CH3";
    f.HMgroup = 1.5f;
    f.biorate = 2.5f;
    f.tlvrate = 3.5f;
    for (int i = 0; i < 100; ++i) f.fragparams[i] = 1000.0f + static_cast<float>(i);
    f.HMgroup2 = 4.5f;
    f.id = 5.5f;
    f.nktab = 46;
    f.qq = 0.848f;
    f.rr = 0.9011f;
    f.fmwt = 15.03452f;
    f.gnam = "A-LONGER-NAME-THAN-12";
    // The quarter keeps column 0 from being zero, and the minus sign sets these columns apart from
    // fragparams.
    for (int j = 0; j < 102; ++j) f.aqrow[j] = -static_cast<float>(j) - 0.25f;
    f.fcar = 0.75f;
    f.fchl = 0.125f;
    return f;
}
} // namespace

TEST(RecordLayout, FragmentRecordFieldsSitAtTheirOffsets) {
    // 0xEE marks bytes not yet written. The loop further down looks for leftovers, so no sample
    // value may itself encode to a 0xEE byte.
    std::vector<std::uint8_t> b(kFragRecordLength, 0xEE);
    fragrec f = sampleFragRec();
    packFragRec(f, b);

    EXPECT_EQ(textAt(b, 0, 12), "CH3         ");
    EXPECT_EQ(singleAt(b, 12), 1.5f);
    EXPECT_EQ(singleAt(b, 16), 2.5f);
    EXPECT_EQ(singleAt(b, 20), 3.5f);
    EXPECT_EQ(singleAt(b, 24), 1000.0f);
    // Last element of fragparams: 24 + 4 * 99 = 420.
    EXPECT_EQ(singleAt(b, 420), 1099.0f);
    EXPECT_EQ(singleAt(b, 424), 4.5f);
    EXPECT_EQ(singleAt(b, 428), 5.5f);
    // nktab takes a single byte, so the singles after it start at odd offsets, from 433 on, with
    // no alignment padding.
    EXPECT_EQ(b[432], 46);
    EXPECT_EQ(singleAt(b, 433), 0.848f);
    EXPECT_EQ(singleAt(b, 437), 0.9011f);
    EXPECT_EQ(singleAt(b, 441), 15.03452f);
    EXPECT_EQ(textAt(b, 445, 12), "A-LONGER-NAM"); // cut to its 12 characters
    EXPECT_EQ(singleAt(b, 457), -0.25f);           // column 0
    EXPECT_EQ(singleAt(b, 457 + 4 * 17), -17.25f);
    EXPECT_EQ(singleAt(b, 861), -101.25f);         // column 101
    EXPECT_EQ(singleAt(b, 865), 0.75f);
    EXPECT_EQ(singleAt(b, 869), 0.125f);
    // IEEE single 1.5 is 0x3FC00000, stored low byte first.
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 12, b.begin() + 16), (std::vector<std::uint8_t>{0, 0, 0xC0, 0x3F}));
    for (std::size_t i = 0; i < b.size(); ++i) ASSERT_NE(b[i], 0xEE) << "byte " << i << " left unwritten";

    fragrec back = unpackFragRec(b);
    // The names come back at their stored width, padded or cut, so the expected record is adjusted
    // before the comparison.
    f.HMgroupname = "CH3         ";
    f.gnam = "A-LONGER-NAM";
    EXPECT_EQ(back, f);
}

TEST(RecordLayout, SecondFragmentRecordFieldsSitAtTheirOffsets) {
    std::vector<std::uint8_t> b(kFrag2RecordLength, 0xEE);
    fragrec2 f;
    f.frag2name = "ACH";
    f.pka = 9.5f;
    // The arrays start at 200, 300 and 500, so a value gives its index: element 100 of pkarow is
    // 300, at 16 + 4 * 100 = 416.
    for (int i = 0; i < 101; ++i) f.pkarow[i] = 200.0f + static_cast<float>(i);
    f.pkaadd = 0.2f;
    f.reserved1 = 7.0f;
    f.reserved2 = 8.0f;
    for (int e = 0; e < 51; ++e) f.frag2consts[e] = 300.0f + static_cast<float>(e);
    for (int j = 0; j < 102; ++j) f.frag2row[j] = 500.0f + static_cast<float>(j);
    packFragRec2(f, b);

    EXPECT_EQ(textAt(b, 0, 12), "ACH         ");
    EXPECT_EQ(singleAt(b, 12), 9.5f);
    EXPECT_EQ(singleAt(b, 16), 200.0f);
    EXPECT_EQ(singleAt(b, 416), 300.0f); // pkarow 100
    EXPECT_EQ(singleAt(b, 420), 0.2f);
    EXPECT_EQ(singleAt(b, 424), 7.0f);
    EXPECT_EQ(singleAt(b, 428), 8.0f);
    // The named constants: waterint 432, bpa 436, bpb 440, bpc 444, aqwater 448,
    // aqmulti 452, element 6 at 456, aqconst 460, element 8 at 464; element 50 at 632.
    const struct { Frag2Const e; std::size_t off; } named[] = {
        {kWaterint, 432}, {kBpa, 436}, {kBpb, 440}, {kBpc, 444}, {kAqwater, 448},
        {kAqmulti, 452},  {kVpConst, 456}, {kAqconst, 460}, {kGroupSums, 464},
    };
    // Each element holds 300 plus its index, so this ties the enumerator's value to its place in
    // the file: index 6 is 306, at 432 + 4 * 6 = 456.
    for (const auto& n : named) EXPECT_EQ(singleAt(b, n.off), 300.0f + static_cast<float>(n.e)) << n.off;
    EXPECT_EQ(singleAt(b, 632), 350.0f);
    EXPECT_EQ(singleAt(b, 636), 500.0f);
    EXPECT_EQ(singleAt(b, 1040), 601.0f);
    for (std::size_t i = 0; i < b.size(); ++i) ASSERT_NE(b[i], 0xEE) << "byte " << i << " left unwritten";

    fragrec2 back = unpackFragRec2(b);
    f.frag2name = "ACH         ";
    EXPECT_EQ(back, f);
}

TEST(RecordLayout, ShortBufferIsRefusedNotOverrun) {
    // One byte short is the tightest case: only the last field fails to fit.
    std::vector<std::uint8_t> small(kFragRecordLength - 1);
    EXPECT_THROW(packFragRec(fragrec{}, small), std::out_of_range);
    EXPECT_THROW(unpackFragRec(small), std::out_of_range);
    std::vector<std::uint8_t> small2(kFrag2RecordLength - 1);
    EXPECT_THROW(unpackFragRec2(small2), std::out_of_range);
}
