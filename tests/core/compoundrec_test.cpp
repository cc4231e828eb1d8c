/*
 * Pins down the 155-byte packed form of a compound record and the small readings taken from a
 * record in memory. Most tests fill a record, turn it into bytes with packCompound, look at single
 * slots with the get functions and come back through unpackCompound. Offsets and widths are
 * written out as numbers here, so a field that moves fails a test even when packing and unpacking
 * still agree with each other. Extended data goes through the same bytes, its values put into the
 * slots of ordinary fields.
 */
#include "core/compoundrec.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace tarven;

namespace {

// No two numeric fields share a value, so two swapped slots cannot pass unnoticed. Short texts
// carry their blanks already ("H" and four more), because the unpacked record, whose texts have
// full width, is compared with this one as a whole.
compoundrec distinctRecord() {
    compoundrec r;
    r.number = -1234;
    r.name = fixedText("Benzene, the aromatic one", 40);
    r.classcode = "H    ";
    r.mw = 78.11f;
    r.density = 0.8765f;
    r.vp25 = 95.19f;
    r.hl = 0.00555f;
    r.dl = 9.8e-6f;
    r.dv = 0.088f;
    r.bp = 80.1f;
    r.antoinea = 6.905f;
    r.antoineb = 1211.0f;
    r.antoinec = 220.8f;
    r.logkow = 2.13f;
    r.kmax = 19.0f;
    r.k1 = 1.4f;
    r.hydroka = 1e-10f;
    r.cas = "71-43-2  ";
    r.solubility = 1780.0f;
    r.code1 = "1611A000000000";
    r.code2 = "WXYZ";
    r.tempfactor = 1.035f;
    // Above 127, so a byte read back as signed would give -55 and fail.
    r.hlref = 201;
    r.tlvbasis = 42;
    r.reserved = 7;
    r.factorflag = 11;
    r.tail = "abcdkxy";
    r.k100 = 24.999f;
    r.hapflag = 1;
    return r;
}

} // namespace

TEST(CompoundRecord, EveryFieldLiesAtItsOffset) {
    const compoundrec r = distinctRecord();
    const Bytes b = packCompound(r);
    ASSERT_EQ(b.size(), 155u);

    struct Field { const char* name; std::size_t off, width; std::function<bool(const Bytes&)> holds; };
    // The inner lambdas capture by copy because they run after the helper has returned and its
    // parameters are gone.
    auto single = [](std::size_t off, float v) { return [=](const Bytes& b) { return getSingle(b, off) == v; }; };
    // The expected text is padded as well, so "H" with width 5 matches the stored "H" and four
    // blanks.
    auto text = [](std::size_t off, std::size_t w, std::string v) {
        return [=](const Bytes& b) { return getText(b, off, w) == fixedText(v, w); };
    };
    auto byte = [](std::size_t off, int v) { return [=](const Bytes& b) { return getByte(b, off) == v; }; };
    auto i16 = [](std::size_t off, int v) { return [=](const Bytes& b) { return getInt16(b, off) == v; }; };
    const std::vector<Field> fields = {
        {"number", 0, 2, i16(0, -1234)},
        {"name", 2, 40, text(2, 40, "Benzene, the aromatic one")},
        {"classcode", 42, 5, text(42, 5, "H")},
        {"mw", 47, 4, single(47, 78.11f)},
        {"density", 51, 4, single(51, 0.8765f)},
        {"vp25", 55, 4, single(55, 95.19f)},
        {"hl", 59, 4, single(59, 0.00555f)},
        {"dl", 63, 4, single(63, 9.8e-6f)},
        {"dv", 67, 4, single(67, 0.088f)},
        {"bp", 71, 4, single(71, 80.1f)},
        {"antoinea", 75, 4, single(75, 6.905f)},
        {"antoineb", 79, 4, single(79, 1211.0f)},
        {"antoinec", 83, 4, single(83, 220.8f)},
        {"logkow", 87, 4, single(87, 2.13f)},
        {"kmax", 91, 4, single(91, 19.0f)},
        {"k1", 95, 4, single(95, 1.4f)},
        {"hydroka", 99, 4, single(99, 1e-10f)},
        {"cas", 103, 9, text(103, 9, "71-43-2")},
        {"solubility", 112, 4, single(112, 1780.0f)},
        {"code1", 116, 14, text(116, 14, "1611A000000000")},
        {"code2", 130, 4, text(130, 4, "WXYZ")},
        {"tempfactor", 134, 4, single(134, 1.035f)},
        {"hlref", 138, 1, byte(138, 201)},
        {"tlvbasis", 139, 1, byte(139, 42)},
        {"reserved", 140, 1, byte(140, 7)},
        {"factorflag", 141, 1, byte(141, 11)},
        {"tail", 142, 7, text(142, 7, "abcdkxy")},
        {"k100", 149, 4, single(149, 24.999f)},
        {"hapflag", 153, 2, i16(153, 1)},
    };
    // Runs as the end of the field before: 0 + 2 = 2 for the name, 2 + 40 = 42 for the class code,
    // and so on to 153 + 2 = 155. A gap, an overlap or a wrong width breaks the chain.
    std::size_t next = 0;
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.off, next) << "fields are packed without gaps";
        EXPECT_TRUE(f.holds(b));
        next = f.off + f.width;
    }
    EXPECT_EQ(next, 155u);
    EXPECT_EQ(unpackCompound(b), r);
}

TEST(CompoundRecord, AnyBytesSurviveUnpackAndPack) {
    // Packed CAS bytes above 226, zero bytes of a never-written record and
    // code characters of every value are carried byte for byte.
    std::mt19937 gen(7);
    // Draws int and narrows afterwards, since the standard does not allow this distribution over a
    // byte type.
    std::uniform_int_distribution<int> dist(0, 255);
    for (int trial = 0; trial < 20; ++trial) {
        // The mask on each single's top byte clears its sign and highest exponent bit, so the
        // exponent stays at 127 or below and never reaches the 255 of a NaN. A new
        // single-precision field needs its offset in that list.
        Bytes b(155);
        for (auto& x : b) x = static_cast<std::uint8_t>(dist(gen));
        // Keep the singles free of NaN payloads, which need not survive a
        // float copy bit for bit.
        for (std::size_t off : {47u, 51u, 55u, 59u, 63u, 67u, 71u, 75u, 79u, 83u, 87u, 91u, 95u, 99u, 112u, 134u, 149u})
            b[off + 3] &= 0x3F;
        EXPECT_EQ(packCompound(unpackCompound(b)), b);
    }
    // Zero bytes in the text fields must come back as zeros, not turned into blanks.
    EXPECT_EQ(packCompound(unpackCompound(Bytes(155, 0))), Bytes(155, 0));
}

TEST(CompoundRecord, TextsAreCutOrPaddedToTheirWidths) {
    compoundrec r;
    r.name = std::string(45, 'x');
    r.cas = "50-00-0";
    r.code1 = "11A0000000000";
    r.tail = "";
    const compoundrec back = unpackCompound(packCompound(r));
    EXPECT_EQ(back.name, std::string(40, 'x'));
    EXPECT_EQ(back.cas, "50-00-0  ");
    EXPECT_EQ(back.code1, "11A0000000000 ");
    EXPECT_EQ(back.tail, "       ");
    // Empty texts come back as blanks, so a fresh record must already hold its texts at full width
    // to compare equal.
    EXPECT_EQ(compoundrec{}, unpackCompound(packCompound(compoundrec{}))) << "a fresh record is the blank record";
}

TEST(CompoundRecord, ShortBufferIsRefused) {
    // One byte short: the last field, at 153, would lose its second byte.
    Bytes b(154);
    EXPECT_THROW(packCompound(compoundrec{}, b), std::out_of_range);
    EXPECT_THROW(unpackCompound(b), std::out_of_range);
}

TEST(CompoundRecord, ExtendedDataUsesTheRecordSlots) {
    ExtendedCompoundData d;
    d.number = 12;
    d.name = "acetone";
    d.kocref = 2;
    d.hl2 = 3.5e-5f;
    d.biomassyield = 0.6f;
    d.biomassdecay = 0.1f;
    d.koc = 2.2f;
    d.flashpoint = -20;
    d.low = -0.24f;
    d.bio = 77;
    d.k1 = 3.3f;
    d.odourthreshold = 13.6f;
    d.cas = "67-64-1";
    d.odour = "sweet";
    d.tlv = 500;
    d.vsdlevel = 3;
    d.tlvlevel = 4;
    d.vsd = 0.25f;
    compoundrec r;
    r.solubility = 123; // a slot the extended data does not use keeps its value
    extendedToRecord(d, r);
    const Bytes b = packCompound(r);
    // The same offsets as in the ordinary record: koc lies at 71, where bp is, and tlv at 134,
    // where tempfactor is. Whole numbers such as kocref and flashpoint are stored there as singles
    // too.
    struct Slot { std::size_t off; float v; };
    for (Slot s : {Slot{51, 2}, Slot{59, 3.5e-5f}, Slot{63, 0.6f}, Slot{67, 0.1f}, Slot{71, 2.2f}, Slot{83, -20},
                   Slot{87, -0.24f}, Slot{91, 77}, Slot{95, 3.3f}, Slot{99, 13.6f}, Slot{134, 500}, Slot{149, 0.25f},
                   Slot{112, 123}}) {
        SCOPED_TRACE(s.off);
        EXPECT_EQ(getSingle(b, s.off), s.v);
    }
    EXPECT_EQ(getInt16(b, 0), 12);
    EXPECT_EQ(getText(b, 2, 7), "acetone");
    EXPECT_EQ(getText(b, 103, 9), "67-64-1  ");
    EXPECT_EQ(getText(b, 116, 14), fixedText("sweet", 14));
    EXPECT_EQ(getByte(b, 138), 3);
    EXPECT_EQ(getByte(b, 139), 4);
    EXPECT_EQ(unpackCompound(b), r) << "texts are held at their widths in memory as on disk";
    const ExtendedCompoundData back = extendedFromRecord(unpackCompound(b));
    EXPECT_EQ(back.koc, 2.2f);
    EXPECT_EQ(back.odourthreshold, 13.6f);
    EXPECT_EQ(back.tlvlevel, 4);
}

// The class letter is the first letter found anywhere in the code, in upper case: "  9-z" passes
// over blanks, a digit and a dash to give Z. Without a letter the result is 0. "@" is the
// character just before "A" and must not count as one.
TEST(CompoundRecord, FieldReadings) {
    struct ClassCase { const char* code; char letter; };
    for (ClassCase c : {ClassCase{"  h  ", 'H'}, ClassCase{"C12", 'C'}, ClassCase{"12345", 0},
                        ClassCase{"  9-z", 'Z'}, ClassCase{"@abc", 'A'}}) {
        compoundrec r;
        r.classcode = c.code;
        EXPECT_EQ(classLetter(r), c.letter) << c.code;
    }

    compoundrec r;
    r.tail = "000  k ";
    EXPECT_EQ(kindLetter(r), 'k');
    r.tail = "00";
    EXPECT_EQ(kindLetter(r), ' ') << "a short tail has no kind letter";

    // Exactly 25 and exactly 0 mean that no value was given; both are exact in single precision,
    // and close neighbours of 25 count as real values.
    for (auto [k100, missing] : {std::pair{25.0f, true}, {0.0f, true}, {24.999f, false}, {25.001f, false}}) {
        r.k100 = k100;
        EXPECT_EQ(k100Missing(r), missing) << k100;
    }

    for (auto [flag, expect] : {std::pair{11, 1.08f}, {12, kDefaultTempFactor}, {0, kDefaultTempFactor}}) {
        r.factorflag = static_cast<std::uint8_t>(flag);
        // Set anew on each pass because normaliseTempFactor changes the record in place: after
        // flag 12 the default would remain, and flag 0 would pass without being tested.
        r.tempfactor = 1.08f;
        normaliseTempFactor(r);
        EXPECT_EQ(r.tempfactor, expect) << flag;
    }
}
