// Fuzz target of the readers of user files: a units, compounds or waste
// sheet, a waste member of a project set, a dispersion table, a sweep list
// file, a predecessor project file, a unit-range file, a Henry's law print
// file, the compounds of a sewer exchange, a project set's journal and a
// help note, each
// read and then calculated (or written out) as the program does. The first
// byte of an input chooses what the rest replaces in the example facility
// (examples/municipal); the others keep the example's own files:
//   0 units sheet, 1 compounds sheet, 2 waste sheet, 3 dispersion table,
//   4 waste member of the saved set, 5 sweep list, 6 predecessor project
//   file (imported into the facility, saved and calculated by "A$"), 7 unit-
//   range file (pasted onto unit 1, saved and calculated by "A$"), 8 Henry's
//   law print file (applied to a copy of the database's first records),
//   9 compounds sheet whose compounds are written into the sewer models'
//   input files, 10 journal of the saved set (read in a folder that takes a
//   lock file and in one that takes none), 11 standard waste print file
//   (imported into the waste grid, whose wastes a load must then take),
//   12 help-note file (opened as a user's note; every page's code given to
//   the note window's help button).
//
// Built with clang, the target is a libFuzzer program (TARVEN_LIBFUZZER).
// Otherwise it is a plain driver: `readers_fuzz <seconds> <seed files...>`
// runs every seed, then changes of the seeds (numbers replaced by values
// out of their range, bytes flipped, cut) until the seconds are over. A
// fault is a crash, a sanitizer report, a hang (the test's timeout), a
// result that is no finite number, or a result or input file written with
// one ("nan", "inf"), which aborts.
#include "app/batch/automodes.h"
#include "app/batch/sweep.h"
#include "compoundtools/dblistings.h"
#include "core/compoundrec.h"
#include "core/fixedrec.h"
#include "core/projectfiles.h"
#include "engine/resultrec.h"
#include "estimation/dispersiontable.h"
#include "exchange/mosketimport.h"
#include "exchange/sewerinputs.h"
#include "guidance/helpnotes.h"
#include "sheet/unitranges.h"
#include "platform/batchmessages.h"
#include "platform/headless.h"
#include "session/session.h"
#include "session/startup.h"
#include "session/wasteimports.h"
#include "core/wastegrid.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

using namespace tarven;
namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes; }

constexpr std::string_view kWorkPrefix = "tarven-fuzz-";

// The process number a work folder's name ends in; 0 when the rest of the
// name is not a process number alone.
pid_t workfolderpid(const std::string& name) {
    if (name.size() <= kWorkPrefix.size() || name.compare(0, kWorkPrefix.size(), kWorkPrefix) != 0) return 0;
    const std::string digits = name.substr(kWorkPrefix.size());
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos || digits[0] == '0') return 0;
    return static_cast<pid_t>(std::stol(digits));
}

// Whether process `pid` has ended: no process of that number exists (one of
// another user's still runs, which kill refuses with EPERM).
bool processended(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// Removes the work folders that the runs of ended processes left in the
// temporary folder: an input that crashed the target (an abort, a sanitizer
// report) never reached the end that removes its folder. Only a real folder
// of this user whose process has ended goes; a symbolic link of that name is
// left alone, as is everything a removed folder's links point to (remove_all
// removes a link, never what it points to).
void removeendedworkfolders(const fs::path& temp) {
    std::error_code ec;
    for (fs::directory_iterator it(temp, ec), end; !ec && it != end; it.increment(ec)) {
        const pid_t pid = workfolderpid(it->path().filename().string());
        if (pid <= 0 || pid == ::getpid()) continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) continue;
        if (!processended(pid)) continue;
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);
    }
}

// The work folder of the runs: one for each process (a fork worker has its
// own), made at the start of each input and removed at its end. The first
// use clears what ended processes left.
const fs::path& workfolder() {
    static const fs::path work = [] {
        const fs::path temp = fs::temp_directory_path();
        removeendedworkfolders(temp);
        return temp / (std::string(kWorkPrefix) + std::to_string(::getpid()));
    }();
    return work;
}

// The work folder, made for one input and removed with all it holds when the
// input has run: a target ends (libFuzzer's own exit after its runs, a fork
// worker's end, the plain driver's end) between inputs, so it leaves no
// folder behind.
struct WorkFolderScope {
    WorkFolderScope() { fs::create_directories(workfolder()); }
    ~WorkFolderScope() {
        std::error_code ignored;
        fs::remove_all(workfolder(), ignored);
    }
    WorkFolderScope(const WorkFolderScope&) = delete;
    WorkFolderScope& operator=(const WorkFolderScope&) = delete;
};

// Every result of the calculation is a finite number, or the run says why not.
void checkresults(const Session& s) {
    for (int u = 0; u <= s.project.unitcount && u <= maxUnits; ++u) {
        const resultrec& r = s.calc.unitresults[static_cast<std::size_t>(u)];
        for (const ResultSlot& slot : resultslots()) {
            if (slot.kind != SlotKind::Single && slot.kind != SlotKind::Double) continue;
            if (std::isfinite(slotvalue(r, slot.slot))) continue;
            std::fprintf(stderr, "readers_fuzz: %s of unit %d is no finite number\n", std::string(slot.name).c_str(), u);
            std::abort();
        }
    }
    for (const NitrogenRow& row : s.calc.nitrogentable)
        for (const double v : row)
            if (!std::isfinite(v)) {
                std::fprintf(stderr, "readers_fuzz: a value of the nitrogen table is no finite number\n");
                std::abort();
            }
}

// A text holds no number written as no number or infinite: "nan", "inf"
// (any case), standing as a word of its own.
void checktext(const std::string& text, const std::string& what) {
    auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
        std::string w = text.substr(i, 3);
        for (char& c : w) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (w != "nan" && w != "inf") continue;
        if (i > 0 && letter(text[i - 1])) continue;
        if (i + 3 < text.size() && letter(text[i + 3]) && text.compare(i + 3, 5, "inity") != 0 &&
            text.compare(i + 3, 5, "INITY") != 0)
            continue;
        std::fprintf(stderr, "readers_fuzz: %s holds \"%s\" at %zu\n", what.c_str(), w.c_str(), i);
        std::abort();
    }
}

// The result files the runs wrote in the work folder, less the names of the
// project's units, compounds and wastes and its texts (which the inputs may
// spell "nan").
void checkresultfiles(const Project& p) {
    std::vector<std::string> names;
    auto add = [&](std::string_view t) {
        const std::size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
        if (a != std::string_view::npos) names.emplace_back(t.substr(a, b - a + 1));
    };
    for (const unitrec& u : p.units) add(u.name.str());
    for (const compoundrec& c : p.compounds) add(c.name);
    for (const wasterec& w : p.wastes) {
        add(w.name.str());
        add(w.color.str());
    }
    add(p.sysdesc.maintitle.str());
    for (const auto& t : p.sysdesc.sheettitle) add(t.str());
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const auto& e : fs::directory_iterator(workfolder())) {
        const std::string name = e.path().filename().string();
        const bool result = name == "agauto.txt" || (name.size() > 4 && name.compare(name.size() - 4, 4, ".out") == 0);
        if (!result || !e.is_regular_file()) continue;
        std::string text = slurp(e.path());
        for (const std::string& n : names)
            for (std::size_t at; (at = text.find(n)) != std::string::npos;) text.erase(at, n.size());
        checktext(text, name);
    }
}

std::unique_ptr<Session> session(platform::HeadlessPlatform& headless, platform::BatchMessageBoxes& errors) {
    const fs::path& work = workfolder();
    {
        std::ofstream dir(work / "DIRTVRN");
        dir << TARVEN_BUILD_DATA_DIR << '\n' << work.string() + "/" << '\n';
    }
    auto s = std::make_unique<Session>(headless.platform(errors));
    if (startup(s->databases, work.string() + "/", s->calc.curcompound, s->platform)) return nullptr;
    s->loadunittypes();
    return s;
}

// The set the batch run saved (fz.wwd), loaded by "A$", calculated and
// written into agauto.txt; with a project given, that project is saved as
// the set first.
void agauto(platform::HeadlessPlatform& headless, platform::BatchMessageBoxes& errors, const Project* project) {
    const fs::path& work = workfolder();
    if (project && writeprojectset(*project, lastCompound, (work / "fz.wwd").string())) return;
    auto t = session(headless, errors);
    if (!t) return;
    t->commandline = "A$" + (work / "fz.wwd").string() + "|" + work.string() + "/";
    runbatchmode(*t, errors);
    checkresults(*t);
    checkresultfiles(t->project);
}

// The first records of the compound database, as an image of master.ch7.
Bytes databaseimage() {
    static const Bytes image = [] {
        Bytes all;
        readWholeFile(std::string(TARVEN_BUILD_DATA_DIR) + "master.ch7", all);
        all.resize(std::min<std::size_t>(all.size(), 200 * kCompoundRecLength));
        return all;
    }();
    return image;
}

void runone(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    const WorkFolderScope scope;
    constexpr int choices = 13;
    const int choice = data[0] % choices;
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    const fs::path& work = workfolder();
    const fs::path examples = TARVEN_EXAMPLES_DIR;
    for (const char* ext : {".unt", ".cmp", ".was"})
        fs::copy_file(examples / "municipal" / (std::string("municipal") + ext), work / (std::string("fz") + ext),
                      fs::copy_options::overwrite_existing);
    if (choice <= 2 || choice == 9)
        put(work / (std::string("fz") + (choice == 0 ? ".unt" : choice == 2 ? ".was" : ".cmp")), body);
    for (const char* name : {"agauto.txt", "fz.journal"}) fs::remove(work / name);

    if (choice == 12) {
        // A user's note: the codes of its pages come from the file as they
        // stand, and the help button reads the number in each.
        put(work / "fz.note", body);
        platform::HeadlessPlatform headless;
        Session s(headless.platform());
        s.databases.datafolder = work.string() + "/";
        s.calc.parmlist[guidance::notePathElement] = 43;
        if (guidance::shownote(s, (work / "fz.note").string())) {
            guidance::NoteEditor editor(s);
            for (const NotePage& page : s.helpnotes.notepages) editor.help(page.code);
        }
        return;
    }
    if (choice == 8) {
        // The print file applied to an image of the database: every
        // constant it writes is a finite number, not negative.
        const Bytes before = databaseimage();
        Bytes image = before;
        compoundtools::importhenryvalues(body, "fz.prn", image);
        for (std::size_t at = 0; at + kCompoundRecLength <= image.size(); at += kCompoundRecLength) {
            const auto rec = std::span<const std::uint8_t>(image).subspan(at, kCompoundRecLength);
            const auto old = std::span<const std::uint8_t>(before).subspan(at, kCompoundRecLength);
            const float h = getSingle(rec, compoundfield::hl);
            if (getSingle(old, compoundfield::hl) != h && !(std::isfinite(h) && h >= 0)) {
                std::fprintf(stderr, "readers_fuzz: the import stored the constant %g\n", static_cast<double>(h));
                std::abort();
            }
        }
        return;
    }

    platform::HeadlessPlatform headless;
    platform::BatchMessageBoxes errors;
    auto s = session(headless, errors);
    if (!s) return;

    if (choice == 3) {
        put(work / "Iscdata.set", body);
        DispersionTable t;
        std::vector<std::string> problems;
        readdispersiontable((work / "Iscdata.set").string(), t, problems);
        s->databases.dispersion = t;
    }
    s->commandline = "auto[fz]";
    runbatchmode(*s, errors);
    checkresults(*s);
    checkresultfiles(s->project);

    if (choice == 4) {
        // The set the run saved, with the input as its waste member.
        put(work / "fz.www", body);
        auto p = std::make_unique<Project>();
        int n = 0;
        std::vector<std::string> refused;
        readprojectset((work / "fz.wwd").string(), *p, n, {}, &refused);
    }
    if (choice == 5) {
        put(work / "list.txt", body);
        auto t = session(headless, errors);
        if (!t) return;
        t->commandline = "L$" + (work / "fz.wwd").string() + "|" + (work / "list.txt").string();
        runsweep(*t, errors);
        checkresults(*t);
    }
    if (choice == 6) {
        // Imported into the facility (every new unit on new sheets).
        put(work / "fz.cwd", body);
        headless.files.answers.push_back((work / "fz.cwd").string());
        exchange::MosketLogState log;
        if (exchange::cmdmosketimp(*s, log, {}) == exchange::MosketImportEnd::Imported)
            agauto(headless, errors, &s->project);
    }
    if (choice == 7) {
        // Pasted onto the facility's first unit.
        const Bytes file(body.begin(), body.end());
        if (sheet::placerangefile(s->project, file, 1, 500, 500, 1, (work / "fz.cld").string()).ok())
            agauto(headless, errors, &s->project);
    }
    if (choice == 9) {
        // Every compound of the sheet into both input files, as the exchange
        // writes them for the current compound.
        const std::string isbltemplate = slurp(fs::path(TARVEN_BUILD_DATA_DIR) / "../work/isbl.fin");
        const std::string trnktemplate = slurp(fs::path(TARVEN_BUILD_DATA_DIR) / "../work/trnk.fin");
        for (int i = 1; i <= 100; ++i) {
            if (s->project.compounds[static_cast<std::size_t>(i)].number <= 0) continue;
            try {
                const exchange::SewerCompound c =
                    exchange::sewercompound(s->project.compounds[static_cast<std::size_t>(i)], i, s->project, s->report);
                checktext(exchange::isblinput(s->project, c, isbltemplate), "isbl.in");
                checktext(exchange::trnkinput(s->project, c, trnktemplate), "trnk.in");
            } catch (const exchange::SewerExchangeError&) {
            }
        }
    }
    if (choice == 11) {
        // Every waste the print import puts in the grid is one a load takes.
        put(work / "fz.prn", body);
        importwasteprint(*s, (work / "fz.prn").string());
        for (int w = 1; w <= lastWaste; ++w) {
            readwastecolumn(s->project, s->mainview().grid(), w);
            const std::string bad = wasterecproblem(s->project.wastes[static_cast<std::size_t>(w)],
                                                    "waste " + std::to_string(w));
            if (!bad.empty()) {
                std::fprintf(stderr, "readers_fuzz: the print import let through %s\n", bad.c_str());
                std::abort();
            }
        }
    }
    if (choice == 10) {
        // The saved set with the input as its journal, read where the save
        // could be finished and where it could not (no lock file).
        const fs::path lock = work / platform::FolderLock::filename();
        for (const bool writable : {false, true}) {
            put(work / "fz.journal", body);
            if (!writable) fs::create_directory(lock);
            auto p = std::make_unique<Project>();
            int n = 0;
            std::vector<std::string> refused;
            readprojectset((work / "fz.wwd").string(), *p, n, {}, &refused);
            if (!writable) fs::remove_all(lock);
        }
        fs::remove(work / "fz.journal");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    runone(data, size);
    return 0;
}

#ifndef TARVEN_LIBFUZZER

namespace {

// The values out of range the inputs carried, and a few more.
const char* const kBadValues[] = {"1e39", "-1e39", "1e31", "1e30", "-20", "-25", "-50", "30000", "9999", "-7",
                                  "255",  "nan",   "inf",  "-0",   "1e-45", "1e400", ""};
// The same for a binary record: single-precision values and 16-bit numbers.
const float kBadSingles[] = {HUGE_VALF, -HUGE_VALF, NAN, 1e31f, 1e30f, -50, -25, 3e38f};
const std::int16_t kBadShorts[] = {9999, -7, 30000, 255, -1, 32767};

// A change of the seed: a number replaced by a value out of range, a byte
// flipped, or the text cut short.
std::string mutate(std::string s, std::mt19937& random) {
    if (s.size() < 2) return s;
    switch (random() % 5) {
    case 0:
    case 1: {
        for (int tries = 0; tries < 20; ++tries) {
            std::size_t at = 1 + random() % (s.size() - 1);
            if (!std::isdigit(static_cast<unsigned char>(s[at]))) continue;
            std::size_t from = at, to = at;
            while (from > 1 && std::string("0123456789.-+eE").find(s[from - 1]) != std::string::npos) --from;
            while (to < s.size() && std::string("0123456789.-+eE").find(s[to]) != std::string::npos) ++to;
            s.replace(from, to - from, kBadValues[random() % std::size(kBadValues)]);
            break;
        }
        break;
    }
    case 2: s[1 + random() % (s.size() - 1)] = static_cast<char>(random()); break;
    case 3:
        if (s.size() > 5) {
            // A binary value out of range at a random place.
            const std::size_t at = 1 + random() % (s.size() - 4);
            if (random() % 2) {
                const float v = kBadSingles[random() % std::size(kBadSingles)];
                std::memcpy(&s[at], &v, sizeof v);
            } else {
                const std::int16_t v = kBadShorts[random() % std::size(kBadShorts)];
                std::memcpy(&s[at], &v, sizeof v);
            }
        }
        break;
    default: s.resize(1 + random() % s.size()); break;
    }
    return s;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: readers_fuzz <seconds> <seed files...>\n");
        return 2;
    }
    const double seconds = std::atof(argv[1]);
    std::vector<std::string> seeds;
    for (int k = 2; k < argc; ++k) seeds.push_back(slurp(argv[k]));
    auto run = [](const std::string& input) {
        runone(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    };
    for (const std::string& seed : seeds) run(seed);
    std::mt19937 random(20261213);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    long runs = static_cast<long>(seeds.size());
    while (std::chrono::steady_clock::now() < end) {
        std::string input = seeds[random() % seeds.size()];
        for (int k = 0, n = 1 + static_cast<int>(random() % 3); k < n; ++k) input = mutate(input, random);
        run(input);
        ++runs;
    }
    std::fprintf(stderr, "readers_fuzz: %ld inputs without a fault\n", runs);
    return 0;
}

#endif
