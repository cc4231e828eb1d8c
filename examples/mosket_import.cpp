// mosket_import <data folder> <work folder> <project file>
//
// Runs the File menu's "Process MOSKET file to tab text" without any window:
// the predecessor (MOSKET) project file, with its companion file of compound
// records beside it (the same path, "ccc" for the last three characters),
// is imported into an empty project as the menu command imports it, its
// opening message answered OK and its file dialog with the file; the
// conversion log "MOSKET inputs.txt" is written into the work folder.
// Progress, what the import made and any message it showed go to standard
// error. Exits 0 when the file was imported.
#include "autorun.h"

#include "core/textutil.h"
#include "exchange/mosketimport.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

int main(int argc, char** argv) {
    using namespace tarven;
    if (argc != 4) {
        std::fprintf(stderr, "usage: mosket_import <data folder> <work folder> <project file>\n");
        return 2;
    }
    const std::string data = examples::folder(argv[1]), work = examples::folder(argv[2]);
    const std::string path = std::filesystem::absolute(argv[3]).lexically_normal().string();
    // Its message boxes answer with their default button (the opening
    // message's OK) and keep what they showed.
    platform::HeadlessPlatform headless;
    const auto s = examples::startsession("mosket_import", data, work, headless.platform());
    if (!s) return 1;
    std::fprintf(stderr, "mosket_import: importing %s into an empty project\n", path.c_str());
    headless.files.answers.push_back(path);
    exchange::MosketLogState log;
    const exchange::MosketImportEnd end = exchange::cmdprocessmoskettab(*s, log, {});
    // The opening message is the first; what follows is the closing message
    // (what was imported and what became of the vent design mode) or what
    // went wrong.
    for (std::size_t k = 1; k < headless.messages.shown.size(); ++k)
        std::fprintf(stderr, "mosket_import: %s\n", headless.messages.shown[k].text.c_str());
    if (end != exchange::MosketImportEnd::Imported) return 1;

    std::set<int> sheets;
    for (int u = 1; u <= s->project.unitcount; ++u) sheets.insert(s->project.units[static_cast<std::size_t>(u)].sheet);
    std::string sheettext;
    for (int sheet : sheets) sheettext += (sheettext.empty() ? "" : ", ") + std::to_string(sheet);
    std::fprintf(stderr, "mosket_import: \"%s\": %d units on sheets %s, %d compounds; the conversion log is %s%s\n",
                 std::string(trimright(s->project.sysdesc.maintitle.str())).c_str(), s->project.unitcount,
                 sheettext.c_str(), s->mainview().list3().count(), work.c_str(), exchange::mosketLogName);
    return 0;
}
