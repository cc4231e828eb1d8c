/*
 * Pins down the byte form of the unit, system and waste records, and the rules a Project applies
 * to the numbers and settings kept in them. Tables of field cases feed two generic checks: one
 * sets a single field and looks at each byte of the packed record, the other sets all the fields
 * and goes to bytes and back. Byte fixtures written by hand, expanded by a small hex reader, then
 * hold the layout against data that pack did not make. The Project tests work on records in memory
 * and go to bytes only where a setting's disk offset matters. Each test builds its own records or
 * Project, so no state passes between them.
 */
#include "core/project.h"
#include "core/records.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace tarven;

namespace {

// ---- helpers for the layout tables ----

Bytes le16(std::int16_t v) {
    // Going through the unsigned type makes the right shift bring in zeros instead of the sign.
    // The low byte comes first: -300 is 0xFED4 and gives D4 FE.
    auto u = static_cast<std::uint16_t>(v);
    return {static_cast<std::uint8_t>(u & 0xFF), static_cast<std::uint8_t>(u >> 8)};
}

Bytes le32f(float v) {
    // The bits of the single are taken as they stand, not converted to a whole number, and each
    // cast keeps just the lowest byte of its shift. 1.0 is 0x3F800000 and gives 00 00 80 3F.
    auto u = std::bit_cast<std::uint32_t>(v);
    return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u >> 16),
            static_cast<std::uint8_t>(u >> 24)};
}

// Adds no terminator and no padding, so a caller must pass a text already cut to the field's
// width.
Bytes textBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// One field of a record: where it lies on disk, how to give it a distinctive
// value, and the bytes that value must produce there.
template <class Rec>
struct FieldCase {
    std::string name;
    std::size_t offset;
    // A callable rather than a pointer to member, so that an element of an array inside the record
    // can be a row like any plain field.
    std::function<void(Rec&)> set;
    Bytes expect; // exactly the field's width
};

// Distinctive values derived from the offset, so that two fields swapped or
// shifted never produce the same bytes.
template <class Rec>
FieldCase<Rec> singleField(std::string name, std::size_t off, float Rec::*m) {
    // Exact in a single for the offsets used here, so no rounding enters the comparison: offset 18
    // gives 1018.25.
    float v = 1000.25f + static_cast<float>(off);
    return {std::move(name), off, [m, v](Rec& r) { r.*m = v; }, le32f(v)};
}
template <class Rec>
FieldCase<Rec> int16Field(std::string name, std::size_t off, std::int16_t Rec::*m) {
    // Negative, so a lost sign or a dropped high byte shows. Offset 38 gives -566; the last 16-bit
    // field of the unit table, at 148, gives -1336, well within range.
    auto v = static_cast<std::int16_t>(-300 - static_cast<int>(off) * 7);
    return {std::move(name), off, [m, v](Rec& r) { r.*m = v; }, le16(v)};
}
template <class Rec>
FieldCase<Rec> byteField(std::string name, std::size_t off, std::uint8_t Rec::*m) {
    // Above 127, so treating the byte as signed would show. Offsets 22 and 23 give 152 and 153;
    // from offset 126 on the sum would wrap past 255.
    auto v = static_cast<std::uint8_t>(130 + off);
    return {std::move(name), off, [m, v](Rec& r) { r.*m = v; }, Bytes{v}};
}
// A text longer than the field: only its first `width` characters reach the disk.
template <class Rec, std::size_t N>
FieldCase<Rec> textField(std::string name, std::size_t off, FixedText<N> Rec::*m) {
    // The offset stands at the front so that it survives the cut even in the narrowest field: at
    // offset 60 with width 10 the disk holds "@60abcdefg".
    std::string v = "@" + std::to_string(off) + "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOP";
    return {std::move(name), off, [m, v](Rec& r) { r.*m = v; }, textBytes(v.substr(0, N))};
}

// Rows must stay in disk order, because checkLayout expects each offset to be the end of the row
// before. The fields are packed without alignment gaps: the 16-bit vflag at 92 is followed at 94
// by a single. The last row, fra at 162, ends the record at 166.
std::vector<FieldCase<unitrec>> unitFields() {
    using U = unitrec;
    return {
        textField<U>("name", 0, &U::name),          singleField<U>("temp", 18, &U::temp),
        byteField<U>("type", 22, &U::type),         byteField<U>("commentslot", 23, &U::commentslot),
        int16Field<U>("xstart", 24, &U::xstart),    int16Field<U>("ystart", 26, &U::ystart),
        int16Field<U>("xend", 28, &U::xend),        int16Field<U>("yend", 30, &U::yend),
        int16Field<U>("sheet", 32, &U::sheet),      int16Field<U>("split1", 34, &U::split1),
        int16Field<U>("split2", 36, &U::split2),    int16Field<U>("endunit", 38, &U::endunit),
        int16Field<U>("startunit", 40, &U::startunit), int16Field<U>("waste", 42, &U::waste),
        int16Field<U>("waste2", 44, &U::waste2),    int16Field<U>("waste3", 46, &U::waste3),
        int16Field<U>("divert", 48, &U::divert),    singleField<U>("oil", 50, &U::oil),
        singleField<U>("solids", 54, &U::solids),   int16Field<U>("openi", 58, &U::openi),
        int16Field<U>("openo", 60, &U::openo),      int16Field<U>("open", 62, &U::open),
        singleField<U>("slope", 64, &U::slope),     singleField<U>("wflow", 68, &U::wflow),
        singleField<U>("leng", 72, &U::leng),       singleField<U>("rad", 76, &U::rad),
        singleField<U>("cmr", 80, &U::cmr),         singleField<U>("cmdrop", 84, &U::cmdrop),
        singleField<U>("cmarea", 88, &U::cmarea),   int16Field<U>("vflag", 92, &U::vflag),
        singleField<U>("vent", 94, &U::vent),       singleField<U>("uvent", 98, &U::uvent),
        singleField<U>("csecth", 102, &U::csecth),  singleField<U>("csectl", 106, &U::csectl),
        singleField<U>("depth", 110, &U::depth),    singleField<U>("dp", 114, &U::dp),
        singleField<U>("rsv5", 118, &U::rsv5),      singleField<U>("rsv6", 122, &U::rsv6),
        singleField<U>("rsv1", 126, &U::rsv1),      singleField<U>("rsv2", 130, &U::rsv2),
        singleField<U>("rsv3", 134, &U::rsv3),      singleField<U>("rsv4", 138, &U::rsv4),
        singleField<U>("dissol", 142, &U::dissol),  int16Field<U>("stat1", 146, &U::stat1),
        int16Field<U>("height", 148, &U::height),   singleField<U>("pH", 150, &U::pH),
        singleField<U>("sludge", 154, &U::sludge),  singleField<U>("twastef", 158, &U::twastef),
        singleField<U>("fra", 162, &U::fra),
    };
}

// This record is text throughout: 11 sheet titles of 40 fill bytes 0 to 439, the main title runs
// to 479, the author takes 20 up to 499, and 6 comments of 40 end at 740.
std::vector<FieldCase<systemrec>> systemFields() {
    std::vector<FieldCase<systemrec>> f;
    // Takes a function that finds the field, since a pointer to member cannot name one element of
    // an array. The setter keeps its own copies of that function and of the text, because it runs
    // after this function has returned.
    auto text40 = [&](std::string name, std::size_t off, std::function<FixedText<40>&(systemrec&)> at) {
        std::string v = "#" + std::to_string(off) + " title that runs past forty characters, cut";
        f.push_back({std::move(name), off, [at, v](systemrec& r) { at(r) = v; }, textBytes(v.substr(0, 40))});
    };
    // k is captured by value as each setter runs long after the loop. The return type is spelled
    // out because a deduced one would give a copy, not the field inside r.
    for (std::size_t k = 0; k < 11; ++k)
        text40("sheettitle(" + std::to_string(k) + ")", 40 * k, [k](systemrec& r) -> FixedText<40>& { return r.sheettitle[k]; });
    text40("maintitle", 440, [](systemrec& r) -> FixedText<40>& { return r.maintitle; });
    // The author field is 20 wide, not 40, so it cannot go through text40; the expected text is
    // the first 20 of the 26 characters assigned.
    f.push_back({"author", 480, [](systemrec& r) { r.author = "An author with a long name"; },
                 textBytes("An author with a lon")});
    for (std::size_t k = 0; k < 6; ++k)
        text40("projectcomments(" + std::to_string(k) + ")", 500 + 40 * k,
               [k](systemrec& r) -> FixedText<40>& { return r.projectcomments[k]; });
    return f;
}

std::vector<FieldCase<wasterec>> wasteFields() {
    using W = wasterec;
    std::vector<FieldCase<W>> f = {
        textField<W>("name", 0, &W::name),          singleField<W>("solids", 20, &W::solids),
        singleField<W>("oil", 24, &W::oil),         singleField<W>("dissolved", 28, &W::dissolved),
        textField<W>("color", 32, &W::color),       singleField<W>("temp", 52, &W::temp),
        singleField<W>("flow", 56, &W::flow),       textField<W>("code", 60, &W::code),
        singleField<W>("radius", 70, &W::radius),   singleField<W>("drop", 74, &W::drop),
        singleField<W>("dropfraction", 78, &W::dropfraction), singleField<W>("spare", 82, &W::spare),
    };
    // The concentrations follow the fixed fields from offset 86. Their values are negative, unlike
    // those of singleField, and differ for each k: -0.5 for element 0, -300.5 for element 100.
    for (std::size_t k = 0; k < wasterec::concCount; ++k) {
        float v = -0.5f - static_cast<float>(k) * 3.0f;
        f.push_back({"conc(" + std::to_string(k) + ")", 86 + 4 * k, [k, v](W& r) { r.conc[k] = v; }, le32f(v)});
    }
    return f;
}

// Every field alone: only its own bytes change, and they hold the expected
// encoding; the record reads back equal. The table must tile the whole record,
// so that every byte of the disk form is covered by some case.
template <class Rec>
void checkLayout(const std::vector<FieldCase<Rec>>& fields) {
    // The end of the row before, which is where the next one must begin. It is taken from the
    // row's own offset, so a mistake in one row is not carried on through all the later ones.
    std::size_t next = 0;
    for (const auto& c : fields) {
        EXPECT_EQ(c.offset, next) << "table gap or overlap before " << c.name;
        next = c.offset + c.expect.size();
    }
    EXPECT_EQ(next, Rec::recordLength);

    // The bytes outside the field under test are compared with this, not with zero, because blank
    // texts are stored as 0x20.
    Bytes blank(Rec::recordLength);
    pack(Rec{}, blank);
    for (const auto& c : fields) {
        SCOPED_TRACE(c.name);
        Rec r;
        c.set(r);
        // Filled with a value that a blank record does not hold, so a byte that pack fails to
        // write stays 0xCD and is caught. In the zeroed buffer above, such a byte would pass for a
        // blank number.
        Bytes b(Rec::recordLength, 0xCD);
        pack(r, b);
        for (std::size_t i = 0; i < b.size(); ++i) {
            // The end is exclusive: a single at offset 18 owns bytes 18 to 21. A failed ASSERT
            // leaves this function at once, so the remaining fields of the record are then not
            // checked.
            if (i >= c.offset && i < c.offset + c.expect.size())
                ASSERT_EQ(b[i], c.expect[i - c.offset]) << "byte " << i;
            else
                ASSERT_EQ(b[i], blank[i]) << "byte " << i << " outside the field changed";
        }
        // The bytes are proved by now, so a difference here points to unpack.
        Rec back;
        unpack(b, back);
        EXPECT_TRUE(back == r);
    }
}

// All fields at once through bytes and back.
template <class Rec>
void checkRoundTrip(const std::vector<FieldCase<Rec>>& fields) {
    // With every field filled, two fields that shared bytes would overwrite each other and the
    // record read back would differ.
    Rec r;
    for (const auto& c : fields) c.set(r);
    Bytes b(Rec::recordLength);
    pack(r, b);
    Rec back;
    unpack(b, back);
    EXPECT_TRUE(back == r);
    // Packing the copy again compares the bytes as well, so the check does not rest on the
    // record's == alone.
    Bytes again(Rec::recordLength);
    pack(back, again);
    EXPECT_EQ(again, b);
}

// Builds a byte fixture from hex words ("41 42 ..."), with runs written "20*18".
Bytes hex(const std::string& s) {
    Bytes out;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == ' ' || s[i] == '\n') { ++i; continue; }
        // Two characters are taken for each word, so a value below 10 hex needs its leading zero.
        // Characters that do not form a hex number make stoul throw, which fails the test.
        auto v = static_cast<std::uint8_t>(std::stoul(s.substr(i, 2), nullptr, 16));
        i += 2;
        std::size_t count = 1;
        if (i < s.size() && s[i] == '*') {
            std::size_t used = 0;
            // The count is decimal although the byte is hex. stoul reports how many characters it
            // used, which moves i past them: in "20*18" i stands at 2 on the star, used is 2, and
            // i becomes 5.
            count = std::stoul(s.substr(i + 1), &used);
            i += 1 + used;
        }
        out.insert(out.end(), count, v);
    }
    return out;
}

} // namespace

TEST(RecordLayout, EveryFieldSitsAtItsOffsetWithItsWidth) {
    {
        // The block ends the trace, so a failure message names its own record type and no other.
        // An ASSERT that fails in checkLayout returns from that function only, and the next record
        // is still checked.
        SCOPED_TRACE("unitrec");
        checkLayout(unitFields());
    }
    {
        SCOPED_TRACE("systemrec");
        checkLayout(systemFields());
    }
    {
        SCOPED_TRACE("wasterec");
        checkLayout(wasteFields());
    }
}

TEST(RecordLayout, RecordsRoundTripThroughBytes) {
    checkRoundTrip(unitFields());
    checkRoundTrip(systemFields());
    checkRoundTrip(wasteFields());
}

TEST(RecordLayout, BlankRecordsAreBlankTextsAndZeros) {
    Bytes u(unitrec::recordLength), s(systemrec::recordLength), w(wasterec::recordLength);
    pack(unitrec{}, u);
    pack(systemrec{}, s);
    pack(wasterec{}, w);
    // Unit: an 18-character name, then 148 bytes of zero numbers, 166 in all.
    EXPECT_EQ(u, hex("20*18 00*148"));
    EXPECT_EQ(s, hex("20*740"));
    // Waste: the three texts of 20, 20 and 10 are blank. The final 420 zero bytes are the four
    // singles from radius to spare, 16 bytes, and 101 concentrations, 404 bytes, which brings the
    // record to 490.
    EXPECT_EQ(w, hex("20*20 00*12 20*20 00*8 20*10 00*420"));
}

// Written by hand, so a mistake that pack and unpack share cannot hide as it could in a round
// trip. Numbers have their low byte first: B0 04 is 0x04B0, 1200, and F1 FF is -15. The run 00*44
// stands for the eleven singles from vent to rsv3.
TEST(RecordFixture, HandMadeUnitRecordReadsFieldByField) {
    // "Drain é1" (é is 0xE9 in Windows-1252) and blanks to 18; temp 25.0; type 5;
    // comment slot 2; xstart 1200, ystart 300, xend -15, yend 4000; sheet 3;
    // split1 0, split2 1; endunit 7 (its own number); startunit 6; wastes 1, 0, 100;
    // divert 2; oil 0.5; solids -2.0; openi 1, openo 2, open 3; slope 0.001;
    // wflow 12.5; leng..cmarea 1..5; vflag -1; vent..rsv4 zero except rsv4 = 7.0;
    // dissol 3.25; stat1 1; height 150; pH 7.0; sludge 0; twastef 10.0; fra 0.75.
    const Bytes rec = hex(
        "44 72 61 69 6E 20 E9 31 20*10 "
        "00 00 C8 41  05  02 "
        "B0 04 2C 01 F1 FF A0 0F 03 00 00 00 01 00 07 00 06 00 "
        "01 00 00 00 64 00 02 00 "
        "00 00 00 3F  00 00 00 C0 "
        "01 00 02 00 03 00 "
        "6F 12 83 3A  00 00 48 41 "
        "00 00 80 3F 00 00 00 40 00 00 40 40 00 00 80 40 00 00 A0 40 "
        "FF FF "
        "00*44  00 00 E0 40 "
        "00 00 50 40  01 00 96 00  00 00 E0 40  00 00 00 00  00 00 20 41  00 00 40 3F");
    // Guards the fixture itself: a miscounted run would make unpack throw or shift every later
    // field.
    ASSERT_EQ(rec.size(), unitrec::recordLength);
    unitrec u;
    unpack(rec, u);
    // The literal is split after \xE9 because a hex escape takes in every hex digit that follows,
    // and would read the "1" as part of the character.
    EXPECT_EQ(u.name.str(), "Drain \xE9" "1          ");
    EXPECT_EQ(u.name.trimmed(), "Drain \xE9" "1");
    EXPECT_EQ(u.temp, 25.0f);
    EXPECT_EQ(u.type, 5);
    EXPECT_EQ(u.commentslot, 2);
    EXPECT_EQ(u.xstart, 1200);
    EXPECT_EQ(u.ystart, 300);
    EXPECT_EQ(u.xend, -15);
    EXPECT_EQ(u.yend, 4000);
    EXPECT_EQ(u.sheet, 3);
    EXPECT_EQ(u.split1, 0);
    EXPECT_EQ(u.split2, 1);
    EXPECT_EQ(u.endunit, 7);
    EXPECT_EQ(u.startunit, 6);
    EXPECT_EQ(u.waste, 1);
    EXPECT_EQ(u.waste2, 0);
    EXPECT_EQ(u.waste3, 100);
    EXPECT_EQ(u.divert, 2);
    EXPECT_EQ(u.oil, 0.5f);
    EXPECT_EQ(u.solids, -2.0f);
    EXPECT_EQ(u.openi, 1);
    EXPECT_EQ(u.openo, 2);
    EXPECT_EQ(u.open, 3);
    // The f suffix matters: 0.001 has no exact binary form, so the single read back would not
    // equal the double 0.001.
    EXPECT_EQ(u.slope, 0.001f);
    EXPECT_EQ(u.wflow, 12.5f);
    EXPECT_EQ(u.leng, 1.0f);
    EXPECT_EQ(u.rad, 2.0f);
    EXPECT_EQ(u.cmr, 3.0f);
    EXPECT_EQ(u.cmdrop, 4.0f);
    EXPECT_EQ(u.cmarea, 5.0f);
    EXPECT_EQ(u.vflag, -1);
    EXPECT_EQ(u.vent, 0.0f);
    EXPECT_EQ(u.rsv3, 0.0f);
    EXPECT_EQ(u.rsv4, 7.0f);
    EXPECT_EQ(u.dissol, 3.25f);
    EXPECT_EQ(u.stat1, 1);
    EXPECT_EQ(u.height, 150);
    EXPECT_EQ(u.pH, 7.0f);
    EXPECT_EQ(u.sludge, 0.0f);
    EXPECT_EQ(u.twastef, 10.0f);
    EXPECT_EQ(u.fra, 0.75f);

    // Writing the record again shows that no byte was lost in reading, including those of fields
    // not looked at above.
    Bytes again(unitrec::recordLength);
    pack(u, again);
    EXPECT_EQ(again, rec);
}

TEST(RecordFixture, HandMadeSystemAndWasteRecordsReadFieldByField) {
    // Sheet 1 titled "Plant|Main" with the tab label after "|", the rest blank.
    const Bytes sys = hex("20*40 50 6C 61 6E 74 7C 4D 61 69 6E 20*30 20*360 "
                          "54 69 74 6C 65 20*35  4A 6F 20*18  20*40 43 31 20*38 20*160");
    // The runs must add up to 740: the titles of sheets 0 and 1 take 80 bytes and the nine after
    // them 360, then come the main title with 40, the author with 20, and comments of 40, 40 and
    // 160.
    ASSERT_EQ(sys.size(), systemrec::recordLength);
    systemrec s;
    unpack(sys, s);
    EXPECT_EQ(s.sheettitle[0].trimmed(), "");
    EXPECT_EQ(s.sheettitle[1].trimmed(), "Plant|Main");
    EXPECT_EQ(s.sheettitle[2].str(), std::string(40, ' '));
    EXPECT_EQ(s.maintitle.trimmed(), "Title");
    EXPECT_EQ(s.author.str(), "Jo                  ");
    EXPECT_EQ(s.projectcomments[0].trimmed(), "");
    EXPECT_EQ(s.projectcomments[1].trimmed(), "C1");
    EXPECT_EQ(s.projectcomments[5].trimmed(), "");

    // Waste "W1", solids 100, oil 2, dissolved 0, color "red", 20 C, 1.5 L/s,
    // code "DAYS3", radius 0, drop 10, drop fraction 0.25, spare 0;
    // compound 1 at 4 ppm, compound 100 at 0.5 ppm.
    const Bytes was = hex("57 31 20*18  00 00 C8 42  00 00 00 40  00*4  72 65 64 20*17 "
                          "00 00 A0 41  00 00 C0 3F  44 41 59 53 33 20*5 "
                          "00*4  00 00 20 41  00 00 80 3E  00*4 "
                          "00*4  00 00 80 40  00*392  00 00 00 3F");
    // After spare, the concentrations begin with a zero element 0, then 4.0 as element 1; 392 zero
    // bytes are elements 2 to 99, and the last four bytes are element 100.
    ASSERT_EQ(was.size(), wasterec::recordLength);
    wasterec w;
    unpack(was, w);
    EXPECT_EQ(w.name.trimmed(), "W1");
    EXPECT_EQ(w.solids, 100.0f);
    EXPECT_EQ(w.oil, 2.0f);
    EXPECT_EQ(w.dissolved, 0.0f);
    EXPECT_EQ(w.color.trimmed(), "red");
    EXPECT_EQ(w.temp, 20.0f);
    EXPECT_EQ(w.flow, 1.5f);
    EXPECT_EQ(w.code.str(), "DAYS3     ");
    EXPECT_EQ(w.radius, 0.0f);
    EXPECT_EQ(w.drop, 10.0f);
    EXPECT_EQ(w.dropfraction, 0.25f);
    EXPECT_EQ(w.conc[0], 0.0f);
    EXPECT_EQ(w.conc[1], 4.0f);
    EXPECT_EQ(w.conc[2], 0.0f);
    EXPECT_EQ(w.conc[99], 0.0f);
    EXPECT_EQ(w.conc[100], 0.5f);
}

// Both directions must refuse a buffer of the wrong length before touching their target. A caller
// that catches the exception can then go on using the old record, or the old buffer, as it was.
TEST(RecordFixture, DamagedBytesNeverReadPastTheBufferOrHalfFillARecord) {
    unitrec u;
    u.name = "keep";
    u.type = 9;
    // One byte short, the closest miss. Its bytes are the letter A, so a name or type copied
    // before the length was checked would no longer be the one set above.
    Bytes shortRec(unitrec::recordLength - 1, 0x41);
    EXPECT_THROW(unpack(shortRec, u), std::out_of_range);
    EXPECT_EQ(u.name.trimmed(), "keep");
    EXPECT_EQ(u.type, 9);

    systemrec s;
    s.maintitle = "keep";
    EXPECT_THROW(unpack(Bytes(10), s), std::out_of_range);
    EXPECT_EQ(s.maintitle.trimmed(), "keep");

    wasterec w;
    w.flow = 3;
    // Only the last concentration is missing here, so a reader that filled fields as it went would
    // already have set flow to 0.
    EXPECT_THROW(unpack(Bytes(wasterec::recordLength - 4), w), std::out_of_range);
    EXPECT_EQ(w.flow, 3.0f);

    // 0xEE is neither the blank nor the zero that an empty waste would write, so even a single
    // byte stored before the throw shows.
    Bytes small(100, 0xEE);
    EXPECT_THROW(pack(wasterec{}, small), std::out_of_range);
    EXPECT_EQ(small, Bytes(100, 0xEE));

    // Any 166 bytes are a readable unit: NaN singles, control characters and
    // bytes above 127 in the name are kept as they stand.
    Bytes junk(unitrec::recordLength, 0xFF);
    unpack(junk, u);
    EXPECT_EQ(u.name.str(), std::string(18, '\xFF'));
    EXPECT_EQ(u.type, 255);
    EXPECT_EQ(u.endunit, -1);
    EXPECT_TRUE(std::isnan(u.temp));
    // Compared as bytes because a NaN is not equal to itself, so comparing singles by value could
    // not show that the record survived. The bits of the NaN have to come back too.
    Bytes again(unitrec::recordLength);
    pack(u, again);
    EXPECT_EQ(again, junk);
}

TEST(FixedTextField, AssignmentCutsOrPadsToTheWidth) {
    struct Case { std::string in; std::string out; };
    const std::string t45 = "A project title that is forty-five chars long";
    ASSERT_EQ(t45.size(), 45u);
    // The cases cover too long, empty, short and exactly full. The one with 39 x and two blanks is
    // 41 characters: the cut drops one blank and keeps the other, so trailing blanks count as
    // content and are not trimmed first.
    for (const auto& c : {Case{t45, t45.substr(0, 40)},
                          Case{"", std::string(40, ' ')},
                          Case{"Short", "Short" + std::string(35, ' ')},
                          Case{std::string(39, 'x') + "  ", std::string(39, 'x') + " "},
                          Case{std::string(40, 'y'), std::string(40, 'y')}}) {
        systemrec s;
        s.maintitle = c.in;
        EXPECT_EQ(s.maintitle.str(), c.out) << c.in;
        EXPECT_EQ(s.maintitle.str().size(), 40u);
        // The disk form has no length beside the text, so the padding must come back as characters
        // of the field.
        Bytes b(systemrec::recordLength);
        pack(s, b);
        systemrec back;
        unpack(b, back);
        EXPECT_EQ(back.maintitle.str(), c.out) << "read back keeps the trailing blanks";
    }
    // A title that keeps trailing blanks past the cut is still 40 characters.
    FixedText<40> t(t45);
    // The constructor cuts just as assignment does, and a default text is a full width of blanks,
    // not an empty string.
    EXPECT_EQ(t.str(), t45.substr(0, 40));
    EXPECT_EQ(FixedText<10>().str(), std::string(10, ' '));
}

TEST(ProjectUnits, FreeUnitNumbersAreThoseOfTypeZero) {
    auto p = std::make_unique<Project>();
    p->units[1].type = 5;
    // A record with type 0 is free however full its other fields are.
    p->units[2].name = "leftover";
    p->units[2].endunit = 2;
    p->units[2].wflow = 3;
    p->units[400].type = 1;
    // Type 0 would make this element look free; it must be refused because its number lies past
    // 400, the last unit.
    p->units[401].type = 0;
    struct Case { int n; bool free; };
    // Numbers 3 and 399 were never touched and are free by default. 0, -1 and 100000 lie outside 1
    // to 400 and must be refused without indexing the array by them.
    for (auto c : {Case{1, false}, Case{2, true}, Case{3, true}, Case{399, true}, Case{400, false},
                   Case{0, false}, Case{401, false}, Case{-1, false}, Case{100000, false}})
        EXPECT_EQ(p->isFreeUnitNumber(c.n), c.free) << c.n;
}

TEST(ProjectUnits, AnExitIsAUnitWhoseEndUnitIsItsOwnNumber) {
    auto p = std::make_unique<Project>();
    p->units[3] = {};
    p->units[3].type = 46;
    p->units[3].endunit = 3;    // exit
    p->units[4].type = 1;
    p->units[4].endunit = 3;    // flows into 3
    p->units[5].type = 0;
    p->units[5].endunit = 5;    // free number: not an exit
    p->units[6].type = 2;
    p->units[6].endunit = 0;    // unconnected: not an exit
    p->units[400].type = 7;
    p->units[400].endunit = 400;
    p->units[401].type = optimizeTypeCode;
    p->units[401].endunit = 401; // never a unit
    struct Case { int n; bool exit; };
    // An exit needs all three: a number from 1 to 400, a type other than 0, and an end unit equal
    // to the number. Element 0 shows why the range counts, as its blank end unit of 0 equals its
    // own number.
    for (auto c : {Case{3, true}, Case{4, false}, Case{5, false}, Case{6, false}, Case{400, true},
                   Case{401, false}, Case{0, false}, Case{-3, false}})
        EXPECT_EQ(p->isExit(c.n), c.exit) << c.n;
}

TEST(ProjectUnits, OptimizationRecordCountsOnlyInElement401WithItsTrimmedName) {
    struct Case { const char* name; bool present; };
    // Trailing blanks are ignored because the field is padded with them on disk. Leading blanks,
    // case and anything further on in the name do count.
    for (auto c : {Case{"optimize", true}, Case{"optimize          ", true}, Case{"optimize  x", false},
                   Case{" optimize", false}, Case{"Optimize", false}, Case{"optimizer", false}, Case{"", false}}) {
        auto p = std::make_unique<Project>();
        p->optimizerec().name = c.name;
        p->optimizerec().type = optimizeTypeCode;
        EXPECT_EQ(p->hasOptimizeRecord(), c.present) << '"' << c.name << '"';
        // The type is set in every case, so the name alone decides and both functions must agree.
        EXPECT_EQ(hasOptimizeName(p->units[optimizeElement]), c.present);
    }
    // The name elsewhere makes no optimization record.
    auto p = std::make_unique<Project>();
    p->units[5].name = "optimize";
    p->units[5].type = optimizeTypeCode;
    EXPECT_FALSE(p->hasOptimizeRecord());
    // The record is still an ordinary occupied unit, since its type is not 0.
    EXPECT_FALSE(p->isFreeUnitNumber(5));
}

TEST(ProjectUnits, ClearingCopiesTheBlankElementZero) {
    auto p = std::make_unique<Project>();
    // Element 0 is given content of its own, so that copying it can be told apart from resetting a
    // unit to a default record.
    p->units[0].name = "blank";
    p->units[0].fra = 0.5f;
    // Clearing reaches one element further than the unit numbers do: the optimization record in
    // 401 is cleared the same way.
    for (int n : {1, 400, optimizeElement}) {
        p->units[n].type = 3;
        p->units[n].name = "optimize";
        p->units[n].endunit = static_cast<std::int16_t>(n);
        p->clearUnit(n);
        EXPECT_TRUE(p->units[n] == p->units[0]) << n;
    }
    EXPECT_FALSE(p->hasOptimizeRecord());

    p->wastes[7].flow = 2;
    p->wastes[7].conc[3] = 9;
    p->clearWaste(7);
    EXPECT_TRUE(p->wastes[7] == wasterec{});

    p->unittemplates[50].stat1 = 1;
    p->clearTemplate(50);
    EXPECT_TRUE(p->unittemplates[50] == unitrec{});

    // 0 is refused because element 0 is the source of the copy; the others lie just outside the
    // arrays.
    for (int n : {0, -1, optimizeElement + 1}) EXPECT_THROW(p->clearUnit(n), std::out_of_range) << n;
    for (int n : {0, lastWaste + 1}) EXPECT_THROW(p->clearWaste(n), std::out_of_range) << n;
    for (int n : {0, lastTemplate + 1}) EXPECT_THROW(p->clearTemplate(n), std::out_of_range) << n;
    // The refused calls must have left the blank element alone.
    EXPECT_EQ(p->units[0].name.trimmed(), "blank");
}

TEST(ProjectTemplates, SettingsAccessorsNameTheirRecordFields) {
    // Each general setting must land in the field, and so at the disk offset,
    // that the template file gives it.
    struct Case { const char* what; std::size_t offset; std::function<void(GeneralSettings<unitrec>)> set; Bytes expect; };
    // The setters take the settings object by value, yet the change reaches the Project, because
    // its accessors return references to the fields of the template. modelOption at 24, for
    // example, is the field that unitFields lists as xstart.
    const std::vector<Case> general = {
        {"airflowNetworkValue", 18, [](auto g) { g.airflowNetworkValue() = 2.0f; }, le32f(2.0f)},
        {"modelOption", 24, [](auto g) { g.modelOption() = 1; }, le16(1)},
        {"routingPasses", 26, [](auto g) { g.routingPasses() = 200; }, le16(200)},
        {"aeratedBasinOption", 30, [](auto g) { g.aeratedBasinOption() = 3; }, le16(3)},
        {"unitInletOption", 34, [](auto g) { g.unitInletOption() = 4; }, le16(4)},
        {"agitatedSurfaceOption", 36, [](auto g) { g.agitatedSurfaceOption() = 2; }, le16(2)},
        {"systemPasses", 42, [](auto g) { g.systemPasses() = 5; }, le16(5)},
        {"venttargetmode", 44, [](auto g) { g.venttargetmode() = 6; }, le16(6)},
        {"convergenceIterations", 46, [](auto g) { g.convergenceIterations() = 7; }, le16(7)},
        {"convergenceCalls", 48, [](auto g) { g.convergenceCalls() = 8; }, le16(8)},
        {"relativeHumidity", 50, [](auto g) { g.relativeHumidity() = 60.0f; }, le32f(60.0f)},
        {"airTemperature", 54, [](auto g) { g.airTemperature() = 25.0f; }, le32f(25.0f)},
        {"oilWaterPartitionMethod", 60, [](auto g) { g.oilWaterPartitionMethod() = 2; }, le16(2)},
        {"defaultSlope", 64, [](auto g) { g.defaultSlope() = 0.5f; }, le32f(0.5f)},
        {"biomassValue", 68, [](auto g) { g.biomassValue() = 9.0f; }, le32f(9.0f)},
        {"convergenceTolerance", 102, [](auto g) { g.convergenceTolerance() = 0.25f; }, le32f(0.25f)},
        {"roughness", 134, [](auto g) { g.roughness() = 0.015f; }, le32f(0.015f)},
        {"wasteDropWindFraction", 138, [](auto g) { g.wasteDropWindFraction() = 0.75f; }, le32f(0.75f)},
        {"windSpeed", 142, [](auto g) { g.windSpeed() = 447.0f; }, le32f(447.0f)},
        {"stored", 146, [](auto g) { g.stored() = 1; }, le16(1)},
        {"sweepCode6", 148, [](auto g) { g.sweepCode6() = 12; }, le16(12)},
        {"convergenceInitialStep", 150, [](auto g) { g.convergenceInitialStep() = 1.5f; }, le32f(1.5f)},
        {"convergenceIncrement", 154, [](auto g) { g.convergenceIncrement() = 0.001f; }, le32f(0.001f)},
        {"ventFrictionFactor", 162, [](auto g) { g.ventFrictionFactor() = 0.125f; }, le32f(0.125f)},
    };
    Bytes blank(unitrec::recordLength);
    pack(unitrec{}, blank);
    for (const auto& c : general) {
        // A fresh Project for each row, or the settings of earlier rows would still be in the
        // template and spoil the comparison with a blank record.
        auto p = std::make_unique<Project>();
        c.set(p->generalSettings());
        Bytes b(unitrec::recordLength);
        pack(p->unittemplates[generalSettingsTemplate], b);
        // The expectation is a whole blank record with just this field's bytes laid over it, so an
        // accessor that wrote to a neighbour or with the wrong width would fail as well.
        Bytes expect = blank;
        std::copy(c.expect.begin(), c.expect.end(), expect.begin() + static_cast<std::ptrdiff_t>(c.offset));
        EXPECT_EQ(b, expect) << c.what;
    }

    // Map settings of sheet s live in template s.
    auto p = std::make_unique<Project>();
    // The fields are used out of their usual meaning and not in sequence: x lies in xstart, xend
    // and sheet, y in ystart, yend and endunit. The values all differ, so two swapped accessors
    // show.
    auto m = p->sheetMap(3);
    m.xDegrees() = 41; m.xMinutes() = 30; m.xSeconds() = 15;
    m.yDegrees() = 87; m.yMinutes() = 45; m.ySeconds() = 5;
    m.screenWidth() = 500; m.screenHeight() = 300; m.exactDistances() = 1;
    const unitrec& t = p->unittemplates[3];
    EXPECT_EQ(t.xstart, 41); EXPECT_EQ(t.xend, 30); EXPECT_EQ(t.sheet, 15);
    EXPECT_EQ(t.ystart, 87); EXPECT_EQ(t.yend, 45); EXPECT_EQ(t.endunit, 5);
    EXPECT_EQ(t.split1, 500); EXPECT_EQ(t.split2, 300); EXPECT_EQ(t.startunit, 1);
    // The templates on either side stay blank, which rules out a sheet number shifted by one.
    EXPECT_TRUE(p->unittemplates[2] == unitrec{});
    EXPECT_TRUE(p->unittemplates[4] == unitrec{});
    // Reading through a const Project needs the const form of sheetMap, which must look at the
    // same template.
    const Project& cp = *p;
    EXPECT_EQ(cp.sheetMap(3).yMinutes(), 45);
    // Map settings exist for sheets 1 to 7 only; these are the nearest numbers outside.
    for (int s : {0, 8}) EXPECT_THROW(p->sheetMap(s), std::out_of_range) << s;
    // Addresses are compared, not contents: a caller must get the stored record itself, so that
    // its changes stay in the Project.
    EXPECT_EQ(&p->displaySettings1(), &p->unittemplates[20]);
    EXPECT_EQ(&p->displaySettings2(), &p->unittemplates[21]);
}

TEST(ProjectState, StartsBlank) {
    auto p = std::make_unique<Project>();
    EXPECT_EQ(p->unitcount, 0);
    EXPECT_EQ(p->wastecount, 0);
    EXPECT_EQ(p->projectopen, 0);
    EXPECT_EQ(p->compoundchanged, 0);
    EXPECT_EQ(p->sumsvalid, 0);
    EXPECT_TRUE(p->projectfile.empty());
    EXPECT_TRUE(p->projectname.empty());
    EXPECT_FALSE(p->hasOptimizeRecord());
    // The loops include element 0, which matters most for the units: clearUnit copies it, so
    // anything left there would spread to each unit cleared later.
    for (int n = 0; n <= optimizeElement; ++n) ASSERT_TRUE(p->units[n] == unitrec{}) << n;
    for (int n = 0; n <= lastTemplate; ++n) ASSERT_TRUE(p->unittemplates[n] == unitrec{}) << n;
    for (int n = 0; n <= lastWaste; ++n) ASSERT_TRUE(p->wastes[n] == wasterec{}) << n;
    EXPECT_TRUE(p->sysdesc == systemrec{});
    for (int k = 0; k <= lastCommentSlot; ++k) {
        EXPECT_EQ(p->commentowners[k], 0);
        EXPECT_TRUE(p->unitcomments[k].empty());
    }
}
