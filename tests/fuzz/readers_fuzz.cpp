// Fuzz target of the readers of user files: a units, compounds or waste
// sheet, a waste member of a project set, a dispersion table or a sweep list
// file, each read and then calculated as the unattended modes do. The first
// byte of an input chooses what the rest replaces in the example facility
// (examples/municipal); the others keep the example's own files.
//
// Built with clang, the target is a libFuzzer program (TARVEN_LIBFUZZER).
// Otherwise it is a plain driver: `readers_fuzz <seconds> <seed files...>`
// runs every seed, then changes of the seeds (numbers replaced by values
// out of their range, bytes flipped, cut) until the seconds are over. A
// fault is a crash, a sanitizer report, a hang (the test's timeout) or a
// result that is no finite number, which aborts.
#include "app/batch/automodes.h"
#include "app/batch/sweep.h"
#include "core/projectfiles.h"
#include "estimation/dispersiontable.h"
#include "platform/batchmessages.h"
#include "platform/headless.h"
#include "session/session.h"
#include "session/startup.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace tarven;
namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes; }

// The work folder of the runs, made once.
const fs::path& workfolder() {
    static const fs::path work = [] {
        fs::path w = fs::temp_directory_path() / ("tarven-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(w);
        return w;
    }();
    return work;
}

// Every result of the calculation is a finite number, or the run says why not.
void checkresults(const Session& s) {
    for (int u = 0; u <= s.project.unitcount && u <= maxUnits; ++u) {
        const resultrec& r = s.calc.unitresults[static_cast<std::size_t>(u)];
        for (const float v : {r.e, r.cout, r.cin, r.fe, r.fbio, r.exitload})
            if (!std::isfinite(v)) {
                std::fprintf(stderr, "readers_fuzz: a result of unit %d is no finite number\n", u);
                std::abort();
            }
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

void runone(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    const int choice = data[0] % 6;
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    const fs::path& work = workfolder();
    const fs::path examples = TARVEN_EXAMPLES_DIR;
    for (const char* ext : {".unt", ".cmp", ".was"})
        fs::copy_file(examples / "municipal" / (std::string("municipal") + ext), work / (std::string("fz") + ext),
                      fs::copy_options::overwrite_existing);
    if (choice <= 2) put(work / (std::string("fz") + (choice == 0 ? ".unt" : choice == 1 ? ".cmp" : ".was")), body);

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
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    runone(data, size);
    return 0;
}

#ifndef TARVEN_LIBFUZZER

namespace {

// The values out of range the inputs carried, and a few more.
const char* const kBadValues[] = {"1e39", "-1e39", "1e31", "-20", "30000", "nan", "inf", "-0", "1e-45", "1e400", ""};

// A change of the seed: a number replaced by a value out of range, a byte
// flipped, or the text cut short.
std::string mutate(std::string s, std::mt19937& random) {
    if (s.size() < 2) return s;
    switch (random() % 4) {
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
    fs::remove_all(workfolder());
    return 0;
}

#endif
