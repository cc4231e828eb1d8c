// The sewer-model exchange's files: the command script runquor.sh into the
// data folder, and the input-file templates trnk.fin and isbl.fin (the header
// and comment lines between the records) into the work folder. The sources
// are data/src/sewer/ as they stand; a template with another number of lines
// than its input file takes stops the build.
#include "generator.h"

#include <fstream>
#include <sstream>

namespace tarven::datagen {

namespace {
std::string readsource(const Context& ctx, const std::string& name) {
    std::ifstream in(ctx.source("sewer/" + name), std::ios::binary);
    if (!in) throw DataError(ctx.source("sewer/" + name) + ": cannot be read");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string checkedtemplate(const Context& ctx, const std::string& name, long lines) {
    std::string text = readsource(ctx, name);
    long n = 0;
    for (char c : text)
        if (c == '\n') ++n;
    if (n != lines || (!text.empty() && text.back() != '\n'))
        throw DataError(ctx.source("sewer/" + name) + ": holds " + std::to_string(n) + " lines, the template needs " +
                        std::to_string(lines));
    return text;
}
} // namespace

void generateSewerFiles(const Context& ctx) {
    ctx.writeData("runquor.sh", readsource(ctx, "runquor.sh"));
    writeFile(ctx.workDir + "trnk.fin", checkedtemplate(ctx, "trnk.fin", 41));
    writeFile(ctx.workDir + "isbl.fin", checkedtemplate(ctx, "isbl.fin", 42));
}

} // namespace tarven::datagen
