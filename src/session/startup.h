// Start-up: the folder file DIRTVRN, the SMILES fragment table and the data
// files kept open for the whole run. No window is needed: the desktop program
// and the unattended modes run the same start-up.
#pragma once

#include "core/compoundrec.h"
#include "estimation/databases.h"
#include "platform/platform.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarven {

// The folder of a program file as an absolute path without "." or ".."
// steps, ending with "/" (a bare name lies in the current folder).
std::string programfolder(const std::string& programPath);

// Reads the text of DIRTVRN: item 1 the data folder, item 2 the work folder.
// Items end at a comma or a line end; leading blanks are skipped; an item in
// double quotes is taken without them and may hold commas. When the file ends
// after item 1 the work folder is the data folder; an empty folder means
// `appfolder`. An empty file is an error (false, with the reason).
bool readfolderfile(std::string_view text, const std::string& appfolder, std::string& datafolder,
                    std::string& workfolder, std::string& error);

// Why start-up stopped: the file it could not use and the whole message.
struct StartupFailure {
    std::string file;
    std::string message;
};

// Runs start-up into `db`: folders from DIRTVRN in `appfolder`, the compound
// databases (a failure there is reported by message box and start-up goes
// on), the UNIFAC group data, the SMILES fragment table (SMILESRIP.TXT), then defprop.cwp,
// collect.cwp and cmpref.cwp (created empty when missing), the dispersion
// table Iscdata.set (a missing or damaged one is reported by message box,
// with the file's name, and start-up goes on) and the class codes.
// `curcompound` is left holding class-default record 10. Returns the failure
// that stopped it, or nothing.
std::optional<StartupFailure> startup(Databases& db, const std::string& appfolder, compoundrec& curcompound,
                                      platform::Platform& platform);

// What start-up loaded, one line each: the folders, the records of each
// compound database, the UNIFAC groups, the SMILES fragments, the class
// codes, the parameter database and the unit types of `unittypes`.
std::string startupreport(const Databases& db, const std::vector<std::string>& unittypes);

} // namespace tarven
