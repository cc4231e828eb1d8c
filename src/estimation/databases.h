// The data the program opens once at start-up and keeps for the whole run:
// the compound databases, the class defaults, the parameter database, the
// Henry's-law references, the UNIFAC group tables, the SMILES fragment table,
// the class codes and the three folders.
#pragma once

#include "core/compoundrec.h"
#include "core/fixedrec.h"
#include "core/paramdb.h"
#include "core/records.h"
#include "estimation/dispersiontable.h"
#include "properties/compounddb.h"
#include "properties/smilesdb.h"
#include "properties/smilesfrags.h"
#include "unifac/groupdata.h"

#include <array>
#include <cstdint>
#include <string>

namespace tarven {

// One Henry's-law reference text of cmpref.cwp.
inline constexpr std::size_t hlrefRecordLength = 40;
inline constexpr int classCount = 10;

struct Databases {
    static constexpr const char* kClassDefaultsName = "defprop.cwp";
    static constexpr const char* kHenryRefsName = "cmpref.cwp";
    static constexpr const char* kFolderFileName = "DIRTVRN";

    // Folders, each ending with "/": the program's, the data files', the projects'.
    std::string appfolder;
    std::string datafolder;
    std::string workfolder;

    CompoundDatabases compounds;     // master.ch7, masterLKS.ch7
    HeadlessCompoundList databaselist; // names of master.ch7, as the selection window lists them
    RecordFile classdefaults;        // defprop.cwp: record n = class-default compound of class n
    ParamDatabase params;            // collect.cwp
    RecordFile henryrefs;            // cmpref.cwp: records 1..256 of 40 characters
    // The SMILES data set, opened read-only at start-up from the data folder
    // and kept for the whole run; smilespath names it even when it could not
    // be opened.
    SmilesDataSet smiles;
    std::string smilespath;

    // The dispersion table Iscdata.set, read once at start-up.
    DispersionTable dispersion;

    unifac::UnifacTables unifac;
    SmilesFragTable smilesfrags = SmilesFragTable(1); // row 0 holds the count
    // classcodes[i], i = 1..10: first letter of the class code of class i.
    std::array<char, classCount + 1> classcodes{};

    int smilesCount() const { return smilesfrags.empty() ? 0 : smilesfrags[0].group; }
    // Record n of defprop.cwp; the blank compound for a record the file lacks.
    compoundrec classdefault(long n) const;
    // Record n of cmpref.cwp (40 characters); blanks for a record the file lacks.
    std::string henryref(long n) const;
};

// Opens the files that `from` has open a second time into `to`, so that a
// calculation on another thread reads them through its own handles (a read
// moves the file position and fills the read buffers): the compound
// databases and the parameter database as `from` opened them, the class
// defaults and the Henry's-law references for reading. The folders, the
// UNIFAC tables, the SMILES fragment table, the class codes and the
// dispersion table are copied.
// False with the reason in *error when a file does not open.
bool opencopy(const Databases& from, Databases& to, std::string* error = nullptr);

} // namespace tarven
