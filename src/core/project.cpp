/*
 * Clears and fills a project's numbered records and answers questions about single units. Clearing
 * copies element 0 over the target, so element 0 has to stay blank. Filling overwrites a record
 * while its FilledRecord keeps the earlier contents, and clearing a unit or template resets that
 * entry as well. Functions that change or expose a record throw on a bad number; the queries
 * accept one.
 */
#include "core/project.h"

#include "core/textutil.h"

#include <stdexcept>
#include <string>

namespace tarven {

namespace {

void requireIndex(int n, int low, int high, const char* what) {
    if (n < low || n > high)
        throw std::out_of_range(std::string(what) + " " + std::to_string(n) + " is outside " +
                                std::to_string(low) + " to " + std::to_string(high));
}

} // namespace

bool Project::isFreeUnitNumber(int n) const {
    return n >= 1 && n <= maxUnits && units[static_cast<std::size_t>(n)].type == 0;
}

bool Project::isExit(int n) const {
    if (n < 1 || n > maxUnits) return false;
    const unitrec& u = units[static_cast<std::size_t>(n)];
    return u.type != 0 && u.endunit == n;
}

bool Project::hasOptimizeRecord() const {
    return hasOptimizeName(units[optimizeElement]);
}

void Project::clearUnit(int n) {
    requireIndex(n, 1, optimizeElement, "unit element");
    units[static_cast<std::size_t>(n)] = units[0];
    // The optimization record, element 401, has no entry in filledunits, which ends at 400.
    if (n <= maxUnits) filledunits[static_cast<std::size_t>(n)] = FilledRecord{};
}

namespace {
void fill(Project::FilledRecord& f, unitrec& record, const unitrec& filled) {
    // Only the first fill saves the old contents. If a record holding A is filled with B and then
    // C, before stays A and after becomes C; saving again would put B in place of the user's
    // entry.
    if (!f.filled) {
        f.filled = true;
        f.before = record;
    }
    f.after = filled;
    record = filled;
}
} // namespace

void Project::fillunit(int n, const unitrec& filled) {
    requireIndex(n, 1, maxUnits, "unit");
    fill(filledunits[static_cast<std::size_t>(n)], units[static_cast<std::size_t>(n)], filled);
}

void Project::filltemplate(int t, const unitrec& filled) {
    requireIndex(t, 1, lastTemplate, "unit template");
    fill(filledtemplates[static_cast<std::size_t>(t)], unittemplates[static_cast<std::size_t>(t)], filled);
}

void Project::clearTemplate(int t) {
    requireIndex(t, 1, lastTemplate, "unit template");
    unittemplates[static_cast<std::size_t>(t)] = unittemplates[0];
    filledtemplates[static_cast<std::size_t>(t)] = FilledRecord{};
}

void Project::clearWaste(int n) {
    requireIndex(n, 1, lastWaste, "waste");
    wastes[static_cast<std::size_t>(n)] = wastes[0];
}

SheetMapSettings<unitrec> Project::sheetMap(int s) {
    requireIndex(s, 1, sheetCount, "sheet");
    // The view refers to the template itself, so changes through it alter the project, and it must
    // not outlive the Project.
    return SheetMapSettings<unitrec>(unittemplates[static_cast<std::size_t>(s)]);
}

SheetMapSettings<const unitrec> Project::sheetMap(int s) const {
    requireIndex(s, 1, sheetCount, "sheet");
    return SheetMapSettings<const unitrec>(unittemplates[static_cast<std::size_t>(s)]);
}

std::string Project::unitcalled(int n) const {
    const std::string name = n >= 1 && n <= maxUnits ? std::string(trimright(units[static_cast<std::size_t>(n)].name.str()))
                                                     : std::string();
    return "unit " + std::to_string(n) + (name.empty() ? std::string() : " (" + name + ")");
}

} // namespace tarven
