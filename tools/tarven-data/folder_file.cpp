// The folder file DIRTVRN beside the program: line 1 the data folder, line 2
// the work folder, both absolute and ending with "/". Each line is read as one
// list item, so a folder holding a comma is written in double quotes.
#include "generator.h"

#include "core/fixedrec.h"

#include <filesystem>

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
    std::error_code ec;
    std::filesystem::create_directories(ctx.workDir, ec);
    if (ec) throw DataError(ctx.workDir + ": cannot be created (" + ec.message() + ")");
    const std::string text = folderItem(ctx.dataDir) + "\n" + folderItem(ctx.workDir) + "\n";
    const std::string path = ctx.programDir + "DIRTVRN";
    std::string why;
    if (!writeFileAtomically(path,
                             std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                             &why))
        throw DataError(path + ": cannot be written (" + why + ")");
}

} // namespace tarven::datagen
