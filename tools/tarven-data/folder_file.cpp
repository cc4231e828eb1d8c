// The folder file DIRTVRN beside the program: line 1 the data folder, line 2
// the work folder, both absolute and ending with "/". Each line is read as one
// list item, so a folder holding a comma is written in double quotes.
#include "generator.h"

namespace tarven::datagen {

namespace {
std::string folderItem(const std::string& folder) {
    if (folder.find('"') != std::string::npos)
        throw DataError("DIRTVRN: the folder " + folder + " holds a double quote, which the folder file cannot carry");
    if (folder.find(',') != std::string::npos || folder.front() == ' ') return "\"" + folder + "\"";
    return folder;
}
} // namespace

void generateFolderFile(const Context& ctx) {
    writeFile(ctx.programDir + "DIRTVRN", folderItem(ctx.dataDir) + "\n" + folderItem(ctx.workDir) + "\n");
}

} // namespace tarven::datagen
