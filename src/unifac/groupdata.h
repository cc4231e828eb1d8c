// UNIFAC group data: the group table, the main-group interaction table and the
// two fragment record files, as read at start-up from the data folder.
//
// Files (all in the data folder):
//   UNIFAC.CH7         text of list items: two integers (not used), then for
//                      groups 1-90 seven items each (R, Q, main group, name,
//                      molecular weight, carbon and chlorine mass fraction),
//                      then for main groups m = 1-46 (outer) and n = 1-49
//                      (inner) the marker and the parameter a(m, n) in kelvin.
//   fragmentdata.CH7   fixed records of 873 bytes, record k describes group k.
//   fragmentdata2.CH7  fixed records of 1044 bytes, record k describes group k.
//
// The pack/unpack functions below are the only description of the two record
// layouts: the data build tool writes the files with them and the program
// reads them back with them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tarven::unifac {

inline constexpr std::size_t kFragRecordLength = 873;
inline constexpr std::size_t kFrag2RecordLength = 1044;
inline constexpr std::size_t kNameWidth = 12;

inline constexpr int kGroupSlots = 121;    // group numbers 0..120
inline constexpr int kMainGroupSlots = 101; // main group numbers 0..100
inline constexpr int kFragSlots = 116;     // fragment records 0..115
inline constexpr int kTextGroups = 90;     // groups carried by UNIFAC.CH7
inline constexpr int kTextMainRows = 46;   // interaction rows m in UNIFAC.CH7
inline constexpr int kTextMainCols = 49;   // interaction columns n in UNIFAC.CH7
inline constexpr int kGroupTableFromFragments = 90; // first group the fragment file replaces
inline constexpr int kMaxGroupTableGroup = 105;     // last group the fragment file can enter
inline constexpr int kMissingPairMarker = 8; // marker of a pair without published data

// One record of fragmentdata.CH7 (byte offsets in the comments).
struct fragrec {
    std::string HMgroupname;            //   0, 12 characters
    float HMgroup = 0;                  //  12
    float biorate = 0;                  //  16
    float tlvrate = 0;                  //  20
    std::array<float, 100> fragparams{}; // 24, element e at 24 + 4e
    float HMgroup2 = 0;                 // 424
    float id = 0;                       // 428
    std::uint8_t nktab = 0;             // 432, main group
    float qq = 0;                       // 433
    float rr = 0;                       // 437
    float fmwt = 0;                     // 441
    std::string gnam;                   // 445, 12 characters
    std::array<float, 102> aqrow{};     // 457, column j at 457 + 4j
    float fcar = 0;                     // 865
    float fchl = 0;                     // 869

    bool operator==(const fragrec&) const = default;
};

// Named elements of fragrec2::frag2consts.
enum Frag2Const : int {
    kWaterint = 0, // a(water, group) for groups above 97, general engine
    kBpa = 1,
    kBpb = 2,
    kBpc = 3,
    kAqwater = 4,  // a(water, group) for groups above 101, aqueous engine
    kAqmulti = 5,  // aqueous group correction
    kVpConst = 6,
    kAqconst = 7,  // global constants kept in a few records
    kGroupSums = 8,
};

// One record of fragmentdata2.CH7 (byte offsets in the comments).
struct fragrec2 {
    std::string frag2name;               //   0, 12 characters
    float pka = 0;                       //  12
    std::array<float, 101> pkarow{};     //  16
    float pkaadd = 0;                    // 420
    float reserved1 = 0;                 // 424
    float reserved2 = 0;                 // 428
    std::array<float, 51> frag2consts{}; // 432, element e at 432 + 4e
    std::array<float, 102> frag2row{};   // 636

    bool operator==(const fragrec2&) const = default;
};

// Packs into / unpacks from a buffer of at least the record length; texts are
// blank-padded or cut to 12 characters when packed and come back with their
// full 12 characters. A shorter buffer throws std::out_of_range.
void packFragRec(const fragrec& rec, std::span<std::uint8_t> buf);
fragrec unpackFragRec(std::span<const std::uint8_t> buf);
void packFragRec2(const fragrec2& rec, std::span<std::uint8_t> buf);
fragrec2 unpackFragRec2(std::span<const std::uint8_t> buf);

// The group table: seven parallel columns indexed by group number 0..120.
struct GroupTable {
    std::array<double, kGroupSlots> rr{};
    std::array<double, kGroupSlots> qq{};
    std::array<int, kGroupSlots> nktab{}; // main group, always 0..100
    std::array<std::string, kGroupSlots> name{};
    std::array<double, kGroupSlots> fmwt{};
    std::array<double, kGroupSlots> fcar{};
    std::array<double, kGroupSlots> fchl{};
};

// Everything loadunifac reads. Filled once, then shared read-only (it is safe
// to read from several threads at once). Index the interaction tables as
// interactparm[m][n].
struct UnifacTables {
    GroupTable grouptable;
    std::array<std::array<int, kMainGroupSlots>, kMainGroupSlots> interactflag{};
    std::array<std::array<double, kMainGroupSlots>, kMainGroupSlots> interactparm{};
    std::array<fragrec, kFragSlots> fragdata{};
    std::array<fragrec2, kFragSlots> fragdata2{};
    // Records read from fragmentdata.CH7 (up to 115), and the last group that
    // took its group-table entry from them (the count, at most 105).
    int fragrecords = 0;
    int fragcount = 0;
};

// Reads UNIFAC.CH7, fragmentdata.CH7 and fragmentdata2.CH7 from `datafolder`
// (the folder text is joined with the file names as it stands, so it ends with
// "/"). On success fills `tables` and returns true. On a missing or malformed
// file returns false with a message naming the file and the problem, and
// leaves `tables` as it was.
//
// Beyond the plain format: a fragment file must exist, hold whole records and
// carry main groups 0..100; records past slot 115 are ignored.
bool loadunifac(const std::string& datafolder, UnifacTables& tables, std::string& error);

// Whether the general engine has a real parameter a(m, n) for main groups m
// and n: a(m, m) is 0 by definition; a pair inside the table of UNIFAC.CH7
// (m 1-46, n 1-49) has one unless its marker is kMissingPairMarker; a pair
// outside that table is never read, so the engine takes 0 for it.
enum class PairData { published, unpublished, beyondTable };
PairData pairdata(const UnifacTables& tables, int m, int n);

// Two groups whose main groups the general engine pairs without a real
// parameter in one direction or both (unpublished when either direction is
// unpublished, else beyond the table).
struct MissingPair {
    int groupA = 0;
    int groupB = 0;
    PairData data = PairData::unpublished;

    bool operator==(const MissingPair&) const = default;
};

// The pairs of distinct main groups among `groups` (group numbers; numbers
// outside the group table and groups without a main group are passed over)
// that lack a real parameter, each pair of main groups once, named by the
// first group of each main group in list order, the lower group number
// first.
std::vector<MissingPair> missingpairs(const UnifacTables& tables, std::span<const int> groups);

// The trimmed group-table name of a group, or "group " and its number.
std::string groupname(const UnifacTables& tables, int group);

// "no UNIFAC parameters for CL-(C=C) with H2O" (a pair the published table
// lacks) or "no UNIFAC parameters for AS with ACH (beyond the group data)":
// the pair with the group names, the higher group number first.
std::string describe(const UnifacTables& tables, const MissingPair& pair);

} // namespace tarven::unifac
