// tarven-data <data/src folder> <output data folder> <program folder> <work folder>
//
// Writes every data file of the program from the text sources. Any problem in
// a source stops the run with a message naming the file and line, and a
// non-zero exit status, so the build stops too.
#include "generator.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace tarven::datagen {
// One line per data file: declare its generator here and list it below.
void generateFolderFile(const Context& ctx);  // DIRTVRN
void generateUnifacFiles(const Context& ctx); // UNIFAC.CH7, fragmentdata.CH7, fragmentdata2.CH7
void generateCollectFile(const Context& ctx); // collect.cwp
void generateSmilesFiles(const Context& ctx);   // SMILESRIP.TXT, smilecas.db
void generateCompoundFiles(const Context& ctx); // master.ch7, masterLKS.ch7, defprop.cwp, cmpref.cwp
void generateNoteFiles(const Context& ctx);     // <topic>.note of every help-note topic
void generateDispersionFile(const Context& ctx); // Iscdata.set
void generateHelpFiles(const Context& ctx);      // TARVEN.hlp.d, help update.hlp.d, guidance.hlp.d
void generateSewerFiles(const Context& ctx);     // runquor.sh; trnk.fin, isbl.fin in the work folder
} // namespace tarven::datagen

namespace {
using namespace tarven::datagen;

struct Entry {
    const char* what;
    Generator run;
};

const Entry kGenerators[] = {
    {"folder file", generateFolderFile},
    {"UNIFAC group data", generateUnifacFiles},
    {"parameter database", generateCollectFile},
    {"SMILES fragment table and data set", generateSmilesFiles},
    {"compound databases", generateCompoundFiles},
    {"help notes", generateNoteFiles},
    {"dispersion table", generateDispersionFile},
    {"help pages", generateHelpFiles},
    {"sewer-model templates", generateSewerFiles},
};

std::string folder(const char* arg) {
    std::string f = std::filesystem::absolute(std::filesystem::path(arg)).lexically_normal().string();
    if (f.empty() || f.back() != '/') f += '/';
    return f;
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: tarven-data <data/src folder> <output data folder> <program folder> <work folder>\n");
        return 2;
    }
    try {
        Context ctx{folder(argv[1]), folder(argv[2]), folder(argv[3]), folder(argv[4])};
        for (const std::string& dir : {ctx.dataDir, ctx.programDir, ctx.workDir}) {
            std::error_code ec;
            std::filesystem::create_directories(dir, ec);
            if (ec) throw DataError(dir + ": cannot be created (" + ec.message() + ")");
        }
        for (const Entry& e : kGenerators) {
            try {
                e.run(ctx);
            } catch (const std::exception& ex) {
                std::fprintf(stderr, "tarven-data: %s: %s\n", e.what, ex.what());
                return 1;
            }
        }
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "tarven-data: %s\n", ex.what());
        return 1;
    }
    return 0;
}
