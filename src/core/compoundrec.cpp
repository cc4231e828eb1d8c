/*
 * Converts a compound between its struct and its 155 bytes on disk, and answers small questions
 * about a record in memory. Packing and unpacking walk the fields in one fixed order, and position
 * alone tells which bytes belong to which field. The extended-data pair never touches bytes: it
 * gives the slots of an already unpacked record other meanings, and puts them back before the
 * record is packed again.
 */
#include "core/compoundrec.h"
#include "core/textutil.h"

namespace tarven {

namespace f = compoundfield;

void packCompound(const compoundrec& r, std::span<std::uint8_t> buf) {
    // first() must not be asked for more than the span holds, hence the min; bytes of a longer
    // buffer past the record stay untouched.
    RecordWriter w(buf.first(std::min(buf.size(), kCompoundRecLength)));
    // The offsets in compoundfield are not consulted here, so a field moved or resized must change
    // there, here and in unpackCompound alike.
    w.i16(r.number)
        .text(r.name, f::nameWidth)
        .text(r.classcode, f::classcodeWidth)
        .single(r.mw)
        .single(r.density)
        .single(r.vp25)
        .single(r.hl)
        .single(r.dl)
        .single(r.dv)
        .single(r.bp)
        .single(r.antoinea)
        .single(r.antoineb)
        .single(r.antoinec)
        .single(r.logkow)
        .single(r.kmax)
        .single(r.k1)
        .single(r.hydroka)
        .text(r.cas, f::casWidth)
        .single(r.solubility)
        .text(r.code1, f::code1Width)
        .text(r.code2, f::code2Width)
        .single(r.tempfactor)
        .byte(r.hlref)
        .byte(r.tlvbasis)
        .byte(r.reserved)
        .byte(r.factorflag)
        .text(r.tail, f::tailWidth)
        .single(r.k100)
        .i16(r.hapflag);
}

Bytes packCompound(const compoundrec& rec) {
    Bytes b(kCompoundRecLength);
    packCompound(rec, b);
    return b;
}

compoundrec unpackCompound(std::span<const std::uint8_t> buf) {
    RecordReader in(buf.first(std::min(buf.size(), kCompoundRecLength)));
    compoundrec r;
    r.number = in.i16();
    r.name = in.text(f::nameWidth);
    r.classcode = in.text(f::classcodeWidth);
    r.mw = in.single();
    r.density = in.single();
    r.vp25 = in.single();
    r.hl = in.single();
    r.dl = in.single();
    r.dv = in.single();
    r.bp = in.single();
    r.antoinea = in.single();
    r.antoineb = in.single();
    r.antoinec = in.single();
    r.logkow = in.single();
    r.kmax = in.single();
    r.k1 = in.single();
    r.hydroka = in.single();
    r.cas = in.text(f::casWidth);
    r.solubility = in.single();
    r.code1 = in.text(f::code1Width);
    r.code2 = in.text(f::code2Width);
    r.tempfactor = in.single();
    r.hlref = in.byte();
    r.tlvbasis = in.byte();
    r.reserved = in.byte();
    r.factorflag = in.byte();
    r.tail = in.text(f::tailWidth);
    r.k100 = in.single();
    r.hapflag = in.i16();
    return r;
}

bool givesproperty(const compoundrec& c) {
    const float values[] = {c.hl, c.vp25, c.antoinea, c.antoineb, c.antoinec, c.dv, c.dl,
                            c.density, c.mw, c.kmax, c.k1, c.logkow, c.bp, c.solubility};
    // tempfactor is left out of the list on purpose of the result: normaliseTempFactor puts 1.046
    // even into a blank record, which would then count as a compound.
    for (const float v : values)
        if (v != 0) return true;
    return false;
}

std::string trimmedName(const compoundrec& rec) {
    // The length 2 is needed: without it the view would end at the zero byte and hold the blank
    // alone.
    return std::string(trimright(rec.name, std::string_view(" \0", 2)));
}

char kindLetter(const compoundrec& rec) { return rec.tail.size() >= 6 ? rec.tail[5] : ' '; }

char classLetter(const compoundrec& rec) {
    for (char c : rec.classcode) {
        // Code-page characters above 127 are negative where char is signed and would fail the
        // test; "12b  " gives 'B'.
        auto u = static_cast<unsigned char>(c);
        if (u > 64) return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return 0;
}

// 25 is exact in a float, so equality is reliable; 25.01 counts as present.
bool k100Missing(const compoundrec& rec) { return rec.k100 == 0.0f || rec.k100 == 25.0f; }

void normaliseTempFactor(compoundrec& rec) {
    if (rec.factorflag != 11) rec.tempfactor = kDefaultTempFactor;
}

ExtendedCompoundData extendedFromRecord(const compoundrec& r) {
    ExtendedCompoundData d;
    d.number = r.number;
    d.name = r.name;
    d.kocref = r.density;
    d.hl2 = r.hl;
    d.biomassyield = r.dl;
    d.biomassdecay = r.dv;
    d.koc = r.bp;
    d.flashpoint = r.antoinec;
    d.low = r.logkow;
    d.bio = r.kmax;
    d.k1 = r.k1;
    d.odourthreshold = r.hydroka;
    d.cas = r.cas;
    d.odour = r.code1;
    d.tlv = r.tempfactor;
    d.vsdlevel = r.hlref;
    d.tlvlevel = r.tlvbasis;
    d.vsd = r.k100;
    return d;
}

// Pass the record as read from the file: slots without an extended meaning, such as mw or code2,
// are not in d and survive only in r.
void extendedToRecord(const ExtendedCompoundData& d, compoundrec& r) {
    r.number = d.number;
    r.name = fixedText(d.name, f::nameWidth);
    r.density = d.kocref;
    r.hl = d.hl2;
    r.dl = d.biomassyield;
    r.dv = d.biomassdecay;
    r.bp = d.koc;
    r.antoinec = d.flashpoint;
    r.logkow = d.low;
    r.kmax = d.bio;
    r.k1 = d.k1;
    r.hydroka = d.odourthreshold;
    r.cas = fixedText(d.cas, f::casWidth);
    r.code1 = fixedText(d.odour, f::code1Width);
    r.tempfactor = d.tlv;
    r.hlref = d.vsdlevel;
    r.tlvbasis = d.tlvlevel;
    r.k100 = d.vsd;
}

} // namespace tarven
