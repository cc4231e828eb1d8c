// The data tool's help pages: every context that the main window and the
// unit types open has its page in the built data folder, a type's page names
// its parameters, and a context without a page stops the build naming it.
#include "support/tempdir.h"
#include "tarven-data/generator.h"
#include "tarven-data/helppages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tarven::datagen {
void generateHelpFiles(const Context& ctx);
}

namespace tarven {
namespace {

using testing::TempDir;

std::string readfile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(HelpPages, EveryContextOfTheWindowAndTheTypesHasItsPage) {
    const std::string data = std::string(TARVEN_BINARY_DIR) + "/data/";
    std::vector<std::string> pages;
    for (int c : datagen::mainWindowHelpContexts) pages.push_back("TARVEN.hlp.d/" + std::to_string(c) + ".html");
    pages.push_back("TARVEN.hlp.d/" + std::to_string(datagen::reportWindowContext) + ".html");
    for (int t = datagen::firstTypeContext; t <= datagen::lastTypeContext; ++t)
        pages.push_back("TARVEN.hlp.d/" + std::to_string(t) + ".html");
    pages.insert(pages.end(), {"TARVEN.hlp.d/index.html", "help update.hlp.d/105.html", "guidance.hlp.d/index.html"});
    for (const std::string& p : pages) EXPECT_TRUE(std::filesystem::is_regular_file(data + p)) << p;

    // A type's page names the type and its parameters; type 1's stands on the
    // page of the unit-type list, which its property sheet opens.
    const std::string tank = readfile(data + "TARVEN.hlp.d/34.html");
    EXPECT_NE(tank.find("<h1>storage tank</h1>"), std::string::npos);
    EXPECT_NE(tank.find("<li>holding time, days (0 from the flow)</li>"), std::string::npos);
    const std::string list = readfile(data + "TARVEN.hlp.d/520.html");
    EXPECT_NE(list.find("<h2>open U drain</h2>"), std::string::npos);
    // The topics page links every page.
    const std::string index = readfile(data + "TARVEN.hlp.d/index.html");
    EXPECT_NE(index.find("href=\"541.html\""), std::string::npos);
    EXPECT_NE(index.find("href=\"62.html\""), std::string::npos);
    // The report window's page tells what its buttons do; the topics list it.
    const std::string report = readfile(data + "TARVEN.hlp.d/315.html");
    EXPECT_NE(report.find("<h1>The report window</h1>"), std::string::npos);
    for (const char* button : {"Page DOWN", "Print sends", "File writes", "SS TSV writes", "Exit closes"})
        EXPECT_NE(report.find(button), std::string::npos) << button;
    EXPECT_NE(index.find("<a href=\"315.html\">The report window</a>"), std::string::npos);
}

TEST(HelpPages, AContextWithoutAPageStopsTheBuild) {
    TempDir dir;
    const std::string src = dir.folder("src");
    for (const auto& e : std::filesystem::directory_iterator(TARVEN_DATA_SOURCE_DIR)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with("collect_")) std::filesystem::copy_file(e.path(), src + name);
    }
    std::filesystem::copy(std::string(TARVEN_DATA_SOURCE_DIR) + "help", src + "help");
    datagen::Context ctx{src, dir.folder("out"), dir.folder("bin"), dir.folder("work")};
    EXPECT_NO_THROW(datagen::generateHelpFiles(ctx));

    struct Case {
        const char* file;
        const char* rowstart;
        const char* named;
    } cases[] = {
        {"help/main.tsv", "TARVEN\t541\t", "no page for help context 541 of TARVEN.hlp"},
        {"help/main.tsv", "TARVEN\t315\t", "no page for help context 315 of TARVEN.hlp"},
        {"help/main.tsv", "help update\t105\t", "no page for help context 105 of help update.hlp"},
        {"help/types.tsv", "47\t", "no page for help context 47 (unit type 47)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        const std::string path = src + c.file;
        const std::string whole = readfile(path);
        std::string cut;
        std::istringstream lines(whole);
        for (std::string l; std::getline(lines, l);)
            if (!l.starts_with(c.rowstart)) cut += l + "\n";
        ASSERT_NE(cut.size(), whole.size());
        std::ofstream(path) << cut;
        try {
            datagen::generateHelpFiles(ctx);
            ADD_FAILURE() << "a missing page was not refused";
        } catch (const datagen::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
        std::ofstream(path) << whole;
    }
}

} // namespace
} // namespace tarven
