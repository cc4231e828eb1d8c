/*
 * Turns the folder file into the program, data and work folders, then loads or opens the data
 * files from the data folder into one Databases object. Control runs straight down startup: the
 * folders come first because later paths are built from them, and the class codes are read last. A
 * file the program cannot do without ends the run with a StartupFailure, while trouble with the
 * compound databases, the SMILES data set or the dispersion table lets it go on. startupreport
 * afterwards only reads what was filled in and turns it into text.
 */
#include "session/startup.h"

#include "core/fixedrec.h"
#include "core/textutil.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tarven {

// The path is normalised as text before its last part is cut off, so "/opt/a/../b/prog" gives
// "/opt/b/". If no absolute path can be made, the path is used as given, and a bare "prog" then
// gives "./".
std::string programfolder(const std::string& programPath) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(programPath), ec);
    if (ec) p = std::filesystem::path(programPath);
    std::string folder = p.lexically_normal().parent_path().string();
    if (folder.empty()) folder = ".";
    if (folder.back() != '/') folder += '/';
    return folder;
}


// `pos` carries the place reached from the first item to the second. On failure only `error` is
// written; both folders keep their former values.
bool readfolderfile(std::string_view text, const std::string& appfolder, std::string& datafolder,
                    std::string& workfolder, std::string& error) {
    if (text.empty()) {
        error = "the folder file is empty; its first line must name the data folder";
        return false;
    }
    std::size_t pos = 0;
    std::string data = readlistitem(text, pos);
    std::string work = data;
    if (pos < text.size()) work = readlistitem(text, pos);
    // The program folder is filled in only after both items are read. An empty first item with
    // nothing after it is thus copied to the work folder as empty, and both end up as `appfolder`.
    datafolder = data.empty() ? appfolder : data;
    workfolder = work.empty() ? appfolder : work;
    return true;
}

namespace {

// Paths are made by plain joining, so the folder "/srv/data" and the file "a.txt" give
// "/srv/dataa.txt". The hint explains such a path in the failure message. It is empty when the
// folder ends with "/", as the program folder used in place of an empty item does.
std::string folderHint(const std::string& datafolder) {
    if (!datafolder.empty() && datafolder.back() != '/')
        return " (the data folder \"" + datafolder + "\" named in DIRTVRN does not end with \"/\", so it is joined " +
               "directly to the file names)";
    return {};
}

// With the file "d/x" and the reason "cannot be opened (d/x: denied)" the message becomes "d/x:
// cannot be opened (denied)". `why` is taken by value because it is cut here; each cut shortens
// it, so the loop ends.
StartupFailure failure(const std::string& file, std::string why, const std::string& hint = {}) {
    // The reasons of the file helpers may repeat the path; it is said once.
    for (std::size_t at; (at = why.find(file + ": ")) != std::string::npos;) why.erase(at, file.size() + 2);
    return StartupFailure{file, file + ": " + why + hint};
}

} // namespace

// A failure returns at once and leaves `db` partly filled: what was loaded or opened before it
// stays so.
std::optional<StartupFailure> startup(Databases& db, const std::string& appfolder, compoundrec& curcompound,
                                      platform::Platform& platform) {
    platform.events.giveTurn();

    db.appfolder = appfolder;
    // The slash is needed twice: the folder file's name is joined directly to this folder, and the
    // folder stands in for an empty data or work folder.
    if (db.appfolder.empty() || db.appfolder.back() != '/') db.appfolder += '/';

    // The folder file.
    const std::string dirPath = db.appfolder + Databases::kFolderFileName;
    Bytes bytes;
    std::string why;
    if (!readWholeFile(dirPath, bytes, &why)) return failure(dirPath, "the folder file cannot be read (" + why + ")");
    // The view points into `bytes`, which must stay alive and unchanged until the text has been
    // read.
    std::string_view dirText(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!readfolderfile(dirText, db.appfolder, db.datafolder, db.workfolder, why)) return failure(dirPath, why);
    const std::string hint = folderHint(db.datafolder);

    // The compound databases report their own failures; start-up goes on.
    db.compounds.opencompounddb(db.datafolder, db.databaselist, curcompound, platform.messages);

    // The UNIFAC group data: its messages begin with the file's path.
    if (!unifac::loadunifac(db.datafolder, db.unifac, why)) {
        const std::size_t colon = why.find(": ");
        const std::string file = colon == std::string::npos ? db.datafolder : why.substr(0, colon);
        return StartupFailure{file, why + hint};
    }

    // The SMILES fragment table.
    const std::string smilesPath = db.datafolder + kSmilesFragFileName;
    if (!readsmilesfrags(smilesPath, db.smilesfrags, why)) return failure(smilesPath, why, hint);

    // The files kept open for reading and writing; a missing one is created empty.
    db.classdefaults.close();
    const std::string defPath = db.datafolder + Databases::kClassDefaultsName;
    if (!db.classdefaults.open(defPath, kCompoundRecLength))
        return failure(defPath, "cannot be opened (" + db.classdefaults.error() + ")", hint);
    if (!db.params.open(db.datafolder, &why))
        return failure(db.datafolder + ParamDatabase::kFileName, "cannot be opened (" + why + ")", hint);
    db.henryrefs.close();
    const std::string refPath = db.datafolder + Databases::kHenryRefsName;
    if (!db.henryrefs.open(refPath, hlrefRecordLength))
        return failure(refPath, "cannot be opened (" + db.henryrefs.error() + ")", hint);

    // The SMILES data set: the program runs without it (its look-ups then
    // find nothing).
    db.smilespath = db.datafolder + kSmilesDataSetName;
    db.smiles.close();
    db.smiles.open(db.smilespath, why);

    // The dispersion table: without it start-up goes on and the plume
    // spreads are 0. What is wrong with it is kept for the start-up report;
    // a receptor that meets a plume without spread says so when it is
    // calculated.
    std::vector<std::string> problems;
    readdispersiontable(db.datafolder + DispersionTable::kFileName, db.dispersion, problems);
    db.dispersionproblems = problems;

    // The class codes; the last class-default record stays in curcompound.
    for (int i = 1; i <= classCount; ++i) {
        // Each pass overwrites `curcompound`, so whatever it held before the loop is lost.
        curcompound = db.classdefault(i);
        // A class without a code gets a blank, so each class keeps its own place in the code
        // string of the report.
        db.classcodes[static_cast<std::size_t>(i)] = curcompound.classcode.empty() ? ' ' : curcompound.classcode[0];
    }
    return std::nullopt;
}

std::string startupreport(const Databases& db, const std::vector<std::string>& unittypes) {
    auto line = [](std::string& out, const std::string& what, const std::string& value) {
        out += what + ": " + value + "\n";
    };
    std::string out;
    line(out, "program folder", db.appfolder);
    line(out, "data folder", db.datafolder);
    line(out, "work folder", db.workfolder);
    line(out, CompoundDatabases::kMasterName, std::to_string(db.compounds.recordCount()) + " compounds");
    // The records line appears only for a loaded table, but the problems are listed either way,
    // each on a line under the same file name.
    if (db.dispersion.loaded)
        line(out, DispersionTable::kFileName,
             std::to_string(db.dispersion.records) + " distance records of plume spreads in 6 stability classes");
    for (const std::string& p : db.dispersionproblems) line(out, DispersionTable::kFileName, p);
    line(out, CompoundDatabases::kExtendedName, std::to_string(db.compounds.extendedRecordCount()) + " compounds");
    // A name of blanks alone counts as no name. The same test serves the UNIFAC groups and the
    // unit types.
    auto named = [](std::string_view name) { return !trimright(name).empty(); };
    int groups = 0;
    // Counting starts at slot 1, so slot 0 is left out even if it has a name.
    for (int g = 1; g < unifac::kGroupSlots; ++g)
        if (named(db.unifac.grouptable.name[static_cast<std::size_t>(g)])) ++groups;
    line(out, "UNIFAC groups", std::to_string(groups) + " (" + std::to_string(db.unifac.fragrecords) +
                                   " fragment records)");
    line(out, kSmilesFragFileName, std::to_string(db.smilesCount()) + " SMILES fragments");
    std::string codes;
    for (int i = 1; i <= classCount; ++i) codes += db.classcodes[static_cast<std::size_t>(i)];
    line(out, Databases::kClassDefaultsName,
         std::to_string(db.classdefaults.count()) + " class-default records, class codes \"" + codes + "\"");
    line(out, ParamDatabase::kFileName, std::to_string(db.params.count()) + " records");
    line(out, Databases::kHenryRefsName, std::to_string(db.henryrefs.count()) + " Henry's-law references");
    // With four unit types, one of them blank, the line reads "4 in the list, 3 named".
    const auto namedTypes = std::count_if(unittypes.begin(), unittypes.end(), named);
    line(out, "unit types",
         std::to_string(unittypes.size()) + " in the list, " + std::to_string(namedTypes) + " named");
    return out;
}

} // namespace tarven
