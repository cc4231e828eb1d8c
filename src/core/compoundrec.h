// The compound record: one compound as it stands in the compound database
// (master.ch7), the extended database (masterLKS.ch7), the class defaults
// (defprop.cwp) and a project's compound file (.ccc), and as every part of
// the program holds it in memory. On disk it is 155 bytes, little-endian,
// packed without gaps; packCompound/unpackCompound are the only code that
// turns the struct into those bytes and back.
#pragma once

#include "core/fixedrec.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tarven {

inline constexpr std::size_t kCompoundRecLength = 155;

// Offsets and widths of the fields on disk. The compound tools know some
// fields by other names; those are given after the slash.
namespace compoundfield {
inline constexpr std::size_t number = 0;        // 16-bit
inline constexpr std::size_t name = 2;          // text 40
inline constexpr std::size_t classcode = 42;    // text 5
inline constexpr std::size_t mw = 47;           // single / mwt
inline constexpr std::size_t density = 51;      // single
inline constexpr std::size_t vp25 = 55;         // single / vp
inline constexpr std::size_t hl = 59;           // single
inline constexpr std::size_t dl = 63;           // single
inline constexpr std::size_t dv = 67;           // single
inline constexpr std::size_t bp = 71;           // single
inline constexpr std::size_t antoinea = 75;     // single
inline constexpr std::size_t antoineb = 79;     // single
inline constexpr std::size_t antoinec = 83;     // single
inline constexpr std::size_t logkow = 87;       // single
inline constexpr std::size_t kmax = 91;         // single
inline constexpr std::size_t k1 = 95;           // single
inline constexpr std::size_t hydroka = 99;      // single / hydrolysis
inline constexpr std::size_t cas = 103;         // text 9
inline constexpr std::size_t solubility = 112;  // single
inline constexpr std::size_t code1 = 116;       // text 14
inline constexpr std::size_t code2 = 130;       // text 4
inline constexpr std::size_t tempfactor = 134;  // single / theta
inline constexpr std::size_t hlref = 138;       // byte
inline constexpr std::size_t tlvbasis = 139;    // byte / groupsel
inline constexpr std::size_t reserved = 140;    // byte / spare
inline constexpr std::size_t factorflag = 141;  // byte / thetaflag
inline constexpr std::size_t tail = 142;        // text 7 / code3
inline constexpr std::size_t k100 = 149;        // single
inline constexpr std::size_t hapflag = 153;     // 16-bit

inline constexpr std::size_t nameWidth = 40;
inline constexpr std::size_t classcodeWidth = 5;
inline constexpr std::size_t casWidth = 9;
inline constexpr std::size_t code1Width = 14;
inline constexpr std::size_t code2Width = 4;
inline constexpr std::size_t tailWidth = 7;
} // namespace compoundfield

// One compound. Texts hold single-byte code-page characters; a fresh record
// is the blank record (texts all blanks, numbers 0), which is also what a read
// past the end of a database file gives. Texts of another length are cut or
// blank-padded to their width when packed.
struct compoundrec {
    // Database number: in a database file the record's own number; in a
    // project the master record it came from, 0 for none, negative for a
    // compound to be dropped when the project is saved.
    std::int16_t number = 0;
    std::string name = std::string(compoundfield::nameWidth, ' ');
    // Compound type code; its first letter selects the compound class.
    std::string classcode = std::string(compoundfield::classcodeWidth, ' ');
    float mw = 0;          // molecular weight, g/mol
    float density = 0;     // liquid density, g/cm3
    float vp25 = 0;        // vapour pressure at 25 C, mmHg
    float hl = 0;          // Henry's law constant at 25 C, atm-m3/mol (x 55555 = y/x)
    float dl = 0;          // diffusivity in water, cm2/s
    float dv = 0;          // diffusivity in air, cm2/s
    float bp = 0;          // normal boiling point, C
    float antoinea = 0;    // log10(P/mmHg) = A - B / (T + C), T in C
    float antoineb = 0;
    float antoinec = 0;
    float logkow = 0;      // log10 of the octanol-water partition coefficient
    float kmax = 0;        // zero-order biorate, mg/g-hr
    float k1 = 0;          // first-order biorate, L/g-hr
    // Hydrolysis rate (1/s), or Ka when the kind letter is "k" (acid) or "b"
    // (base, the Ka of the protonated form).
    float hydroka = 0;
    std::string cas = std::string(compoundfield::casWidth, ' '); // plain or packed (see cas.h)
    float solubility = 0;  // ppm by weight
    std::string code1 = std::string(compoundfield::code1Width, ' '); // group code 1-14
    std::string code2 = std::string(compoundfield::code2Width, ' '); // group code 15-18
    float tempfactor = 0;  // biorate temperature factor theta, valid when factorflag is 11
    std::uint8_t hlref = 0;      // Henry's-law reference r: cmpref.cwp record r + 1
    std::uint8_t tlvbasis = 0;   // 1 to 99: basis of the group TLV estimate
    std::uint8_t reserved = 0;   // carried, not interpreted
    std::uint8_t factorflag = 0; // 11: tempfactor is set (12: the editor's box is pending)
    // Characters 1-3: group code 19-21; character 6: the kind letter of
    // hydroka; character 7: the predecessor mark; 4 and 5 carried.
    std::string tail = std::string(compoundfield::tailWidth, ' ');
    float k100 = 0;        // K (y/x) at 100 C; exactly 25.0 means not yet estimated
    std::int16_t hapflag = 0; // 1: hazardous air pollutant

    bool operator==(const compoundrec&) const = default;
};

// Packs into buf (at least 155 bytes; std::out_of_range otherwise).
void packCompound(const compoundrec& rec, std::span<std::uint8_t> buf);
Bytes packCompound(const compoundrec& rec);
// Unpacks 155 bytes; texts keep every byte, trailing blanks included.
compoundrec unpackCompound(std::span<const std::uint8_t> buf);

// The name without trailing blanks (and without trailing zero bytes, which a
// record never written holds), as lists show it.
std::string trimmedName(const compoundrec& rec);

// Whether a record gives at least one of the fourteen properties a compound
// is calculated from (Henry's law constant, vapour pressure, the Antoine
// constants, the diffusivities, density, molecular weight, the biorates,
// log Kow, boiling point, solubility). A record that gives none (a blank
// record, the template of a new compound) holds no compound: calculated, it
// gives figures of a compound of every property 0.
bool givesproperty(const compoundrec& rec);

// The letter in character 6 of tail: 'k' acid, 'b' base, else a hydrolysis rate.
char kindLetter(const compoundrec& rec);

// The class letter: the first character of classcode whose code is above 64,
// upper-cased; 0 when the code holds none.
char classLetter(const compoundrec& rec);

// k100 of exactly 25.0 marks a value not yet estimated and counts as missing,
// as does 0.
bool k100Missing(const compoundrec& rec);

inline constexpr float kDefaultTempFactor = 1.046f;
// What loading a project does to each compound: a tempfactor whose
// factorflag is not 11 is not trusted and becomes 1.046.
void normaliseTempFactor(compoundrec& rec);

// The meanings of the record's slots in masterLKS.ch7 (the extended data of
// the master record of the same number). Slots not named here keep what the
// file holds.
struct ExtendedCompoundData {
    std::int16_t number = 0;        // number
    std::string name;               // name (copy of the master name)
    float kocref = 0;               // density slot: Koc reference, 1 superfund, 2 measured
    float hl2 = 0;                  // hl slot: a second Henry's law constant, atm-m3/mol
    float biomassyield = 0;         // dl slot: g biomass per g compound (0 stands for 0.73)
    float biomassdecay = 0;         // dv slot: kd per day (0 stands for 0.16)
    float koc = 0;                  // bp slot: Koc, cm3/g
    float flashpoint = 0;           // antoinec slot: C
    float low = 0;                  // logkow slot: shown as "low="
    float bio = 0;                  // kmax slot: shown as "bio="
    float k1 = 0;                   // k1 slot: shown as " k1="
    float odourthreshold = 0;       // hydroka slot: mg/m3
    std::string cas;                // cas (copy of the master field)
    std::string odour;              // code1 slot: odour description, 14 characters
    float tlv = 0;                  // tempfactor slot
    std::uint8_t vsdlevel = 0;      // hlref slot: shown as "vsd="
    std::uint8_t tlvlevel = 0;      // tlvbasis slot: shown as "tlvlevel="
    float vsd = 0;                  // k100 slot
};
ExtendedCompoundData extendedFromRecord(const compoundrec& rec);
// Writes the named slots into rec (texts cut or blank-padded to their widths),
// leaving every other slot as it is.
void extendedToRecord(const ExtendedCompoundData& data, compoundrec& rec);

} // namespace tarven
