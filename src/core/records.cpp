/*
 * Converts unit, system and waste records to and from the fixed byte layouts in which they are
 * stored. Each `pack` checks the buffer's length and then writes the fields one after another
 * through a RecordWriter; the matching `unpack` makes the same check and reads them back in the
 * same order through a RecordReader. Nothing in the bytes names a field, so its place follows only
 * from the widths before it, and the two functions of a pair must change together.
 */
#include "core/records.h"

#include <stdexcept>

namespace tarven {

namespace {

// Throws std::out_of_range before any field is touched, so a short buffer is never partly written
// or read; `what` opens the message.
void requireLength(std::size_t have, std::size_t need, const char* what) {
    // A longer buffer passes: for a 166-byte unit record, 165 bytes throw while 166 or 200 go on.
    if (have < need)
        throw std::out_of_range(std::string(what) + ": buffer of " + std::to_string(have) +
                                " bytes is shorter than the record's " + std::to_string(need));
}

// The width read is the field's own capacity N, while `pack` spells its widths as numbers. If the
// two differ for a text, every field after it shifts.
template <std::size_t N>
void readText(RecordReader& in, FixedText<N>& t) {
    t = in.text(N);
}

} // namespace

// The order is that of the stored layout, which is not always the natural one: `openi` and `openo`
// come before `open`, and `rsv5` and `rsv6` before `rsv1`. The 18-byte name and the 4-byte `temp`
// put `type` at byte 22, counted from 0.
void pack(const unitrec& r, std::span<std::uint8_t> out) {
    requireLength(out.size(), unitrec::recordLength, "unit record");
    RecordWriter w(out);
    w.text(r.name.str(), 18)
        .single(r.temp)
        .byte(r.type)
        .byte(r.commentslot)
        .i16(r.xstart)
        .i16(r.ystart)
        .i16(r.xend)
        .i16(r.yend)
        .i16(r.sheet)
        .i16(r.split1)
        .i16(r.split2)
        .i16(r.endunit)
        .i16(r.startunit)
        .i16(r.waste)
        .i16(r.waste2)
        .i16(r.waste3)
        .i16(r.divert)
        .single(r.oil)
        .single(r.solids)
        .i16(r.openi)
        .i16(r.openo)
        .i16(r.open)
        .single(r.slope)
        .single(r.wflow)
        .single(r.leng)
        .single(r.rad)
        .single(r.cmr)
        .single(r.cmdrop)
        .single(r.cmarea)
        .i16(r.vflag)
        .single(r.vent)
        .single(r.uvent)
        .single(r.csecth)
        .single(r.csectl)
        .single(r.depth)
        .single(r.dp)
        .single(r.rsv5)
        .single(r.rsv6)
        .single(r.rsv1)
        .single(r.rsv2)
        .single(r.rsv3)
        .single(r.rsv4)
        .single(r.dissol)
        .i16(r.stat1)
        .i16(r.height)
        .single(r.pH)
        .single(r.sludge)
        .single(r.twastef)
        .single(r.fra);
}

void unpack(std::span<const std::uint8_t> in, unitrec& r) {
    requireLength(in.size(), unitrec::recordLength, "unit record");
    RecordReader rd(in);
    // Filled apart from `r`, so that an exception on the way leaves the caller's record as it was.
    unitrec u;
    readText(rd, u.name);
    u.temp = rd.single();
    u.type = rd.byte();
    u.commentslot = rd.byte();
    u.xstart = rd.i16();
    u.ystart = rd.i16();
    u.xend = rd.i16();
    u.yend = rd.i16();
    u.sheet = rd.i16();
    u.split1 = rd.i16();
    u.split2 = rd.i16();
    u.endunit = rd.i16();
    u.startunit = rd.i16();
    u.waste = rd.i16();
    u.waste2 = rd.i16();
    u.waste3 = rd.i16();
    u.divert = rd.i16();
    u.oil = rd.single();
    u.solids = rd.single();
    u.openi = rd.i16();
    u.openo = rd.i16();
    u.open = rd.i16();
    u.slope = rd.single();
    u.wflow = rd.single();
    u.leng = rd.single();
    u.rad = rd.single();
    u.cmr = rd.single();
    u.cmdrop = rd.single();
    u.cmarea = rd.single();
    u.vflag = rd.i16();
    u.vent = rd.single();
    u.uvent = rd.single();
    u.csecth = rd.single();
    u.csectl = rd.single();
    u.depth = rd.single();
    u.dp = rd.single();
    u.rsv5 = rd.single();
    u.rsv6 = rd.single();
    u.rsv1 = rd.single();
    u.rsv2 = rd.single();
    u.rsv3 = rd.single();
    u.rsv4 = rd.single();
    u.dissol = rd.single();
    u.stat1 = rd.i16();
    u.height = rd.i16();
    u.pH = rd.single();
    u.sludge = rd.single();
    u.twastef = rd.single();
    u.fra = rd.single();
    r = std::move(u);
}

void pack(const systemrec& r, std::span<std::uint8_t> out) {
    requireLength(out.size(), systemrec::recordLength, "system record");
    RecordWriter w(out);
    // The titles and comments have no stored count; the array sizes in systemrec fix where the
    // texts after them start.
    for (const auto& t : r.sheettitle) w.text(t.str(), 40);
    w.text(r.maintitle.str(), 40).text(r.author.str(), 20);
    for (const auto& t : r.projectcomments) w.text(t.str(), 40);
}

void unpack(std::span<const std::uint8_t> in, systemrec& r) {
    requireLength(in.size(), systemrec::recordLength, "system record");
    RecordReader rd(in);
    systemrec s;
    for (auto& t : s.sheettitle) readText(rd, t);
    readText(rd, s.maintitle);
    readText(rd, s.author);
    for (auto& t : s.projectcomments) readText(rd, t);
    r = std::move(s);
}

void pack(const wasterec& r, std::span<std::uint8_t> out) {
    requireLength(out.size(), wasterec::recordLength, "waste record");
    RecordWriter w(out);
    w.text(r.name.str(), 20)
        .single(r.solids)
        .single(r.oil)
        .single(r.dissolved)
        .text(r.color.str(), 20)
        .single(r.temp)
        .single(r.flow)
        .text(r.code.str(), 10)
        .single(r.radius)
        .single(r.drop)
        .single(r.dropfraction)
        .single(r.spare);
    // The fields above take 86 bytes, so concentration k, counted from 0, starts at byte 86 + 4k:
    // `conc[2]` at byte 94.
    for (float c : r.conc) w.single(c);
}

void unpack(std::span<const std::uint8_t> in, wasterec& r) {
    requireLength(in.size(), wasterec::recordLength, "waste record");
    RecordReader rd(in);
    wasterec w;
    readText(rd, w.name);
    w.solids = rd.single();
    w.oil = rd.single();
    w.dissolved = rd.single();
    readText(rd, w.color);
    w.temp = rd.single();
    w.flow = rd.single();
    readText(rd, w.code);
    w.radius = rd.single();
    w.drop = rd.single();
    w.dropfraction = rd.single();
    w.spare = rd.single();
    for (float& c : w.conc) c = rd.single();
    r = std::move(w);
}

// The name alone decides, whatever the record's type; trimming drops the blanks around a name
// shorter than its field.
bool hasOptimizeName(const unitrec& r) {
    return r.name.trimmed() == optimizeName;
}

} // namespace tarven
