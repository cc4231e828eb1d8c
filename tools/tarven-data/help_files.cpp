// The help pages of the data folder, each an HTML page that the help viewer
// opens: "TARVEN.hlp.d/<context>.html" for every context of the main window,
// of the report window and of the unit types, with "TARVEN.hlp.d/index.html" listing them; "help
// update.hlp.d/105.html"; "guidance.hlp.d/index.html".
//
// Sources: data/src/help/main.tsv (file, context, title, text: the pages of
// the main window's controls, the upgrade page and the guidance topics) and
// data/src/help/types.tsv (type, text: what the unit is). A type's page also
// gives its name and the captions of its parameters, from the list record
// 400 + type and the parameter records of data/src/collect_*.tsv. A missing
// page stops the build naming its context.
#include "generator.h"
#include "helppages.h"
#include "tsv.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

namespace tarven::datagen {

namespace {

// Works in one pass over the input, so the ampersand of an entity just written is not escaped
// again: R&D becomes R&amp;D.
std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// A text's paragraphs (separated by " | ") as HTML.
std::string paragraphs(std::string_view text) {
    std::string out;
    std::size_t from = 0;
    // The test is <= so that an empty text still gives one empty paragraph. For "a | b" (size 5)
    // the bar is found at 1, the next part starts at 4 and runs to the end, and from = 8 ends the
    // loop.
    while (from <= text.size()) {
        std::size_t bar = text.find(" | ", from);
        if (bar == std::string_view::npos) bar = text.size();
        out += "<p>" + escaped(text.substr(from, bar - from)) + "</p>\n";
        from = bar + 3;
    }
    return out;
}

// Escapes the title only. The body goes in as it is, so callers must pass finished HTML whose
// texts are already escaped.
std::string page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + escaped(title) +
           "</title></head>\n<body>\n<h1>" + escaped(title) + "</h1>\n" + body + "</body></html>\n";
}

// One unit type as its list record gives it: positions holds parameter record numbers in the order
// of the list, zeros included, and these are the keys into the captions map.
struct UnitType {
    std::string name;
    std::vector<int> positions;
};

// The names and position lists of the unit types, and the captions of the
// parameter records, from the parameter database's sources.
void readCollect(const Context& ctx, std::map<int, UnitType>& types, std::map<long, std::string>& captions) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(ctx.sourceDir)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.starts_with("collect_") && name.ends_with(".tsv")) files.push_back(name);
    }
    // Directory order is unspecified. Sorting makes the result repeatable where two files hold the
    // same record, since the later caption replaces the earlier one.
    std::sort(files.begin(), files.end());
    for (const std::string& name : files) {
        const TsvTable table = TsvTable::read(ctx.source(name), {"record", "caption"});
        // The positions column alone tells a list file from a parameter file; the file name plays
        // no part beyond the filter above.
        const bool isList = table.hasColumn("positions");
        for (const TsvRow& row : table.rows()) {
            const long n = row.integer("record", 1, 999);
            if (!isList) {
                captions[n] = row.text("caption");
                continue;
            }
            if (n <= 400) continue; // the general-default lists
            // Record 401 is type 1. A second record of the same type replaces the name but appends
            // its positions to those already read.
            UnitType& t = types[static_cast<int>(n - 400)];
            t.name = row.text("caption");
            std::istringstream in(row.text("positions"));
            // Reads numbers separated by white space and stops at the end or at the first item
            // that is not an integer.
            for (int p = 0; in >> p;) t.positions.push_back(p);
        }
    }
}

// Builds the body shared by a type's own page and the type 1 part of a main window page. The list
// record and the text must both exist, otherwise it throws; where is only used to name the source
// in that message.
std::string typeSection(int type, const std::map<int, UnitType>& types, const std::map<long, std::string>& captions,
                        const std::map<int, std::string>& texts, const std::string& where) {
    const auto t = types.find(type);
    const auto text = texts.find(type);
    if (t == types.end()) throw DataError(where + ": unit type " + std::to_string(type) + " has no list record");
    if (text == texts.end())
        throw DataError(where + ": no page for help context " + std::to_string(type) + " (unit type " +
                        std::to_string(type) + ")");
    std::string body = paragraphs(text->second);
    std::string rows;
    for (int p : t->second.positions) {
        // A 0 in the list refers to no parameter record. Positions with a missing or empty caption
        // are left out as well, and without any row the heading is dropped too.
        if (p == 0) continue;
        const auto c = captions.find(p);
        if (c != captions.end() && !c->second.empty()) rows += "<li>" + escaped(c->second) + "</li>\n";
    }
    if (!rows.empty()) body += "<p>Its property sheet holds:</p>\n<ul>\n" + rows + "</ul>\n";
    return body;
}

} // namespace

// Reads and checks the source rows before it creates a folder, so a malformed row stops the run
// with nothing written. A missing page is noticed only when its turn comes, after earlier pages
// have been written.
void generateHelpFiles(const Context& ctx) {
    const std::string mainPath = ctx.source("help/main.tsv");
    const std::string typesPath = ctx.source("help/types.tsv");
    struct Page {
        std::string title, text;
    };
    std::map<std::string, std::map<long, Page>> pages; // by file, then context
    const TsvTable mainTable = TsvTable::read(mainPath, {"file", "context", "title", "text"});
    for (const TsvRow& row : mainTable.rows()) {
        const std::string& file = row.text("file");
        if (file != "TARVEN" && file != "help update" && file != "guidance")
            row.fail("the file \"" + file + "\" is none of TARVEN, help update and guidance");
        const long context = row.integer("context", 0, 9999);
        // Checked before the assignment below, which would otherwise silently replace the first
        // page.
        if (pages[file].count(context)) row.fail("a second page for context " + std::to_string(context));
        if (row.empty("title") || row.empty("text")) row.fail("a page needs its title and text");
        pages[file][context] = Page{row.text("title"), row.text("text")};
    }
    std::map<int, std::string> texts;
    const TsvTable typesTable = TsvTable::read(typesPath, {"type", "text"});
    for (const TsvRow& row : typesTable.rows())
        texts[static_cast<int>(row.integer("type", 1, lastTypeContext))] = row.text("text");
    std::map<int, UnitType> types;
    std::map<long, std::string> captions;
    readCollect(ctx, types, captions);

    // Returns a reference into pages, which stays valid because the map is not changed after this
    // point. When the file has no pages at all, p is only a placeholder, and the test of f comes
    // first so that p is never compared.
    auto need = [&](const std::string& file, long context) -> const Page& {
        const auto f = pages.find(file);
        const auto p = f == pages.end() ? std::map<long, Page>::const_iterator() : f->second.find(context);
        if (f == pages.end() || p == f->second.end())
            throw DataError(mainPath + ": no page for help context " + std::to_string(context) + " of " + file +
                            ".hlp");
        return p->second;
    };

    std::error_code ec;
    for (const char* folder : {"TARVEN.hlp.d", "help update.hlp.d", "guidance.hlp.d"}) {
        // An existing folder is not an error here, so the generator can run again over its own
        // output.
        std::filesystem::create_directories(ctx.dataDir + folder, ec);
        if (ec) throw DataError(ctx.dataDir + folder + ": cannot be created (" + ec.message() + ")");
    }

    std::string index;
    // The order of this list, followed by the type numbers, is the order of the links in the
    // index.
    std::vector<int> contexts(mainWindowHelpContexts.begin(), mainWindowHelpContexts.end());
    contexts.push_back(reportWindowContext);
    for (int context : contexts) {
        const Page& p = need("TARVEN", context);
        std::string body = paragraphs(p.text);
        // This context serves both a main window page and unit type 1, so the type's section is
        // appended under its own heading. The substitute name only keeps the lookup from
        // dereferencing end(); typeSection throws when type 1 has no list record.
        if (context == typeOneContext) {
            const auto t = types.find(1);
            body += "<h2>" + escaped(t == types.end() ? std::string("unit type 1") : t->second.name) + "</h2>\n" +
                    typeSection(1, types, captions, texts, typesPath);
        }
        ctx.writeData("TARVEN.hlp.d/" + std::to_string(context) + ".html", page(p.title, body));
        index += "<li><a href=\"" + std::to_string(context) + ".html\">" + escaped(p.title) + "</a></li>\n";
    }
    for (int type = firstTypeContext; type <= lastTypeContext; ++type) {
        const std::string body = typeSection(type, types, captions, texts, typesPath);
        // typeSection has already thrown if the type is absent, so at() finds it here. Keep this
        // order, as its message names the source and the type.
        const std::string& name = types.at(type).name;
        ctx.writeData("TARVEN.hlp.d/" + std::to_string(type) + ".html", page(name, body));
        index += "<li><a href=\"" + std::to_string(type) + ".html\">unit type " + std::to_string(type) + ": " +
                 escaped(name) + "</a></li>\n";
    }
    // Comes after both loops because each of them adds its links to index.
    ctx.writeData("TARVEN.hlp.d/index.html", page("TARVEN help topics", "<ul>\n" + index + "</ul>\n"));

    const Page& upgrade = need("help update", upgradeContext);
    ctx.writeData("help update.hlp.d/" + std::to_string(upgradeContext) + ".html",
                  page(upgrade.title, paragraphs(upgrade.text)));
    // The guidance page is the row with context 0, and it is written as the folder's index.html
    // instead of under its number.
    const Page& guidance = need("guidance", 0);
    ctx.writeData("guidance.hlp.d/index.html", page(guidance.title, paragraphs(guidance.text)));
}

} // namespace tarven::datagen
