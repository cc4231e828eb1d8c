// The slot numbering of the result record.
#include "engine/resultrec.h"

#include <gtest/gtest.h>

namespace tarven::testing {
namespace {

// Fields wider than one slot must answer to their name at each end: foil is looked up at both 40
// and 41, divslots at both 92 and 97.
TEST(ResultSlots, SlotNumbersNameTheirFields) {
    struct Case {
        int slot;
        const char* name;
    } cases[] = {
        {0, "linkno"},    {9, "eunit"},      {13, "cin"},     {15, "cout"},       {24, "yvent"},
        {25, ""},         {26, "yunit"},     {27, "vin"},     {32, "gastempin"},  {40, "foil"},
        {41, "foil"},     {43, "fsolids"},   {44, ""},        {45, "fe"},         {47, "econtrol"},
        {49, "ventclass"}, {53, "srcheight"}, {54, "area"},   {55, "e"},          {57, "gmduct"},
        {62, "gmwater"},  {64, "fdissol"},   {65, "bios"},    {75, "fflow"},      {76, ""},
        {77, ""},         {78, "uwflow"},    {80, "gastemp"}, {81, "unittrans"},  {85, "gmwaterin"},
        {88, "ventgas"},  {90, "loadmult"},  {91, "fsludgekept"}, {92, "divslots"}, {97, "divslots"},
    };
    for (const Case& c : cases) {
        const ResultSlot* s = resultslot(c.slot);
        // ASSERT rather than EXPECT, because the next lines dereference s; a null slot has to end
        // the test here.
        ASSERT_NE(s, nullptr) << c.slot;
        EXPECT_EQ(s->slot, c.slot);
        EXPECT_EQ(s->name, c.name) << c.slot;
    }
    // Valid numbers run from 0 to 97, so -1 and 98 are the nearest misses on either side.
    EXPECT_EQ(resultslot(-1), nullptr);
    EXPECT_EQ(resultslot(98), nullptr);
    EXPECT_EQ(resultslots().size(), 98u);
    // Four reserved slots, and every named field once (foil and divslots span slots).
    int reserved = 0;
    for (const ResultSlot& s : resultslots()) reserved += s.kind == SlotKind::Reserved;
    EXPECT_EQ(reserved, 4);
}

TEST(ResultSlots, ValuesBySlotNumber) {
    resultrec r;
    setslotvalue(r, 13, 2.5);
    setslotvalue(r, 40, 0.125);
    // Linkno holds a whole number: 7.6 must round to 8, where plain truncation would give 7.
    setslotvalue(r, 0, 7.6);
    // Far beyond a sixteen-bit field, so the stored value must stop at 32767 instead of wrapping.
    setslotvalue(r, 90, 1e9);
    setslotvalue(r, 25, 3);  // reserved
    setslotvalue(r, 92, 3);  // diversion slots
    setslotvalue(r, 120, 3); // beyond the record
    EXPECT_EQ(r.cin, 2.5f);
    EXPECT_EQ(r.foil, 0.125);
    EXPECT_EQ(r.linkno, 8);
    EXPECT_EQ(r.loadmult, 32767);
    EXPECT_EQ(r.divslots[0], 0);
    // Written through slot 40 and read through 41: both numbers reach the same foil.
    EXPECT_EQ(slotvalue(r, 41), 0.125);
    EXPECT_EQ(slotvalue(r, 13), 2.5);
    EXPECT_EQ(slotvalue(r, 25), 0);
    EXPECT_EQ(slotvalue(r, -3), 0);
    // Repeats only the four writes that should take effect; comparing whole records then shows
    // that slots 25, 92 and 120 disturbed no other compared field.
    resultrec blank;
    blank.cin = 2.5f;
    blank.foil = 0.125;
    blank.linkno = 8;
    blank.loadmult = 32767;
    EXPECT_EQ(r, blank);
}

} // namespace
} // namespace tarven::testing
