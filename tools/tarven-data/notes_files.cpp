// The help notes of the data folder: one <topic>.note for every source
// data/src/notes/<topic>.txt, written as the note window saves a note. Every
// topic the program opens must have its source.
//
// A source holds comment lines ("#") before its first page, then pages: a
// line "@page {{code}}" starts one, and the page's lines follow, joined with
// a blank. A note has 1 to 20 pages; a page is longer than 14 characters,
// holds no page separator "$*$", and its code is {{}}, {{END}} or {{n}}.
#include "generator.h"

#include "core/fixedrec.h"
#include "guidance/helpnotes.h"
#include "guidance/notefile.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

namespace tarven::datagen {

namespace {

bool validCode(std::string_view code) {
    if (code.size() < 4 || !code.starts_with("{{") || !code.ends_with("}}")) return false;
    const std::string_view inner = code.substr(2, code.size() - 4);
    return inner.empty() || inner == "END" || std::all_of(inner.begin(), inner.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(" \t\r") - first + 1));
}

HelpNoteState readSource(const std::string& path) {
    Bytes bytes;
    std::string why;
    if (!readWholeFile(path, bytes, &why)) throw DataError(path + ": cannot be read (" + why + ")");
    const std::string text(bytes.begin(), bytes.end());
    HelpNoteState notes;
    int page = 0;
    int pageLine = 0;
    auto finish = [&] {
        if (page == 0) return;
        const NotePage& p = notes.notepages[static_cast<std::size_t>(page)];
        if (p.text.size() <= guidance::countedPageLength)
            throw DataError(path + ":" + std::to_string(pageLine) + ": page " + std::to_string(page) +
                            " is too short to count as a page (" + std::to_string(guidance::countedPageLength + 1) +
                            " characters at least)");
    };
    std::size_t from = 0;
    for (int line = 1; from <= text.size(); ++line) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        const std::string l = trimmed(std::string_view(text).substr(from, end - from));
        from = end + 1;
        const std::string where = path + ":" + std::to_string(line) + ": ";
        if (l.starts_with("@page")) {
            finish();
            if (++page > HelpNoteState::lastPage)
                throw DataError(where + "more than " + std::to_string(HelpNoteState::lastPage) + " pages");
            const std::string code = trimmed(std::string_view(l).substr(5));
            if (!validCode(code)) throw DataError(where + "the page code \"" + code + "\" is not {{}}, {{END}} or {{n}}");
            notes.notepages[static_cast<std::size_t>(page)].code = code;
            pageLine = line;
            continue;
        }
        if (l.empty()) continue;
        if (page == 0) {
            if (!l.starts_with("#")) throw DataError(where + "text before the first @page line");
            continue;
        }
        if (l.find(guidance::pageMark) != std::string::npos)
            throw DataError(where + "a page holds the page separator $*$");
        std::string& t = notes.notepages[static_cast<std::size_t>(page)].text;
        if (!t.empty()) t += ' ';
        t += l;
    }
    finish();
    if (page == 0) throw DataError(path + ": no @page line");
    return notes;
}

} // namespace

void generateNoteFiles(const Context& ctx) {
    namespace fs = std::filesystem;
    const std::string folder = ctx.source("notes");
    std::vector<fs::path> sources;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".txt") sources.push_back(entry.path());
    if (ec) throw DataError(folder + ": cannot be read (" + ec.message() + ")");
    std::sort(sources.begin(), sources.end());
    std::set<std::string> topics;
    for (const fs::path& source : sources) {
        const HelpNoteState notes = readSource(source.string());
        const std::string topic = source.stem().string();
        ctx.writeData(topic + ".note", guidance::writenote(notes));
        topics.insert(topic);
    }
    for (const char* topic : guidance::noteTopics)
        if (!topics.count(topic))
            throw DataError(folder + "/" + topic + ".txt: missing; the program opens the help note \"" + topic + "\"");
}

} // namespace tarven::datagen
