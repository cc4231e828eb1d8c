/*
 * Carries database records into the project's compounds or into the current compound, and marks
 * project compounds in the database list. Compound k sits in record slot k, concentration k of a
 * waste, grid row wasteGridFieldRows + k and index k - 1 of the main window's list, so a command
 * that moves one of these has to move the others under the same number. The short list is read as
 * two parallel sequences, names and record numbers, joined by index. The commands for the editing
 * window only fill s.calc.curcompound and set editslot to -1.
 */
#include "compoundtools/transfers.h"

#include "core/fixedrec.h"
#include "core/textutil.h"
#include "core/wastegrid.h"
#include "session/wasteediting.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tarven::compoundtools {

namespace {

// Only the padding at the end is ignored, so the same name kept at different widths still matches;
// case and leading blanks count.
bool samename(std::string_view a, std::string_view b) { return trimright(a) == trimright(b); }

void limitmessage(Session& s, const char* tail) {
    s.platform.messages.inform(std::string("You have more than 100 compounds....\n") + tail, "Number Limit");
}

void setrow(Session& s, int k, const std::string& name) {
    s.mainview().grid().setText(wasteGridFieldRows + k, 0, name);
}

} // namespace

void transferandclose(Session& s, CompoundSelection& sel) {
    ListControl& list = s.mainview().list3();
    const std::vector<std::string> names = sel.shortlistnames();
    const std::vector<long>& recs = sel.shortlistrecs();
    for (std::size_t j = 0; j < names.size(); ++j) {
        const std::string& name = names[j];
        // The list is searched afresh for each name and so includes names added earlier in this
        // loop: a name standing twice in the short list is added once. A name already present is
        // passed over before the limit is tested and cannot set off the message.
        bool present = false;
        for (int i = 0; i < list.count() && !present; ++i) present = samename(list.item(i), name);
        if (present) continue;
        int empty = -1;
        for (int i = 0; i < list.count() && empty < 0; ++i)
            if (trimright(list.item(i)).empty()) empty = i;
        // The compound number is the list index plus one: an empty entry at index 4 gives compound
        // 5, and a list of 7 without gaps gives compound 8. The limit is tested on p before the
        // list, the record or the grid is touched, so a stop leaves the three in step.
        const int p = empty > 0 ? empty + 1 : list.count() + 1;
        if (p > kTransferLimit) {
            // The name would have no record and no grid row.
            limitmessage(s, " Cannot add to waste concentration edit spreadsheet.");
            break;
        }
        if (empty > 0)
            list.setItem(empty, name);
        else
            list.append(name);
        s.project.compounds[static_cast<std::size_t>(p)] = s.databases.compounds.master(recs[j]);
        setrow(s, p, name);
    }
    sel.deselectall();
}

void clearselection(CompoundSelection& sel) { sel.deselectall(); }

bool replacecompounds(Session& s, CompoundSelection& sel) {
    if (!s.platform.messages.confirm(
            "This will replace the existing compounds in your project with the selected compounds!\n Are you certain?",
            "Replace Compounds"))
        return false;
    Project& p = s.project;
    ListControl& list = s.mainview().list3();
    // The old count and numbers are saved first, because the list is then emptied and the records
    // are overwritten in place; the matching below has no other source for them.
    const int oldcount = std::min(list.count(), kTransferLimit);
    std::array<std::int16_t, kTransferLimit + 1> oldnumbers{};
    for (int k = 1; k <= oldcount; ++k) oldnumbers[static_cast<std::size_t>(k)] = p.compounds[static_cast<std::size_t>(k)].number;

    list.clear();
    const std::vector<std::string> names = sel.shortlistnames();
    const std::vector<long>& recs = sel.shortlistrecs();
    // from[i]: the old place of new compound i, 0 for a compound new to the project.
    std::array<int, kTransferLimit + 1> from{};
    std::array<bool, kTransferLimit + 1> taken{};
    int count = 0;
    for (std::size_t j = 0; j < names.size(); ++j) {
        if (count == kTransferLimit) {
            limitmessage(s, " Cannot add.");
            break;
        }
        const int i = ++count;
        list.append(names[j]);
        compoundrec& c = p.compounds[static_cast<std::size_t>(i)];
        c = s.databases.compounds.master(recs[j]);
        // Each new compound claims the first unclaimed old place with its database number. Number
        // 0 never matches, and taken keeps one old place from serving two new ones. Old numbers
        // 12, 40, 7 replaced by 40, 9, 12 give from[1] = 2, from[2] = 0 and from[3] = 1.
        for (int k = 1; k <= oldcount; ++k)
            if (!taken[static_cast<std::size_t>(k)] && c.number > 0 && oldnumbers[static_cast<std::size_t>(k)] == c.number) {
                from[static_cast<std::size_t>(i)] = k;
                taken[static_cast<std::size_t>(k)] = true;
                break;
            }
        setrow(s, i, names[j]);
    }
    // The records after the new last compound are cleared.
    for (int k = count + 1; k <= kTransferLimit; ++k) p.compounds[static_cast<std::size_t>(k)] = p.compounds[0];
    // Concentrations follow the compound they belong to.
    for (wasterec& w : p.wastes) {
        // The concentrations are gathered in a zeroed copy because places can swap: with from[1] =
        // 2 and from[3] = 1, writing place 1 directly would destroy the value place 3 still has to
        // read. Places with no old one, and those past count, end at 0.
        std::array<float, wasterec::concCount> moved{};
        for (int i = 1; i <= count; ++i)
            if (const int k = from[static_cast<std::size_t>(i)]) moved[static_cast<std::size_t>(i)] = w.conc[static_cast<std::size_t>(k)];
        for (int i = 1; i <= kTransferLimit; ++i) w.conc[static_cast<std::size_t>(i)] = moved[static_cast<std::size_t>(i)];
    }
    // The grid again: the new names, the cleared rows and the moved concentrations.
    showwastes(s);
    sel.deselectall();
    return true;
}

void loadset(Session& s, CompoundSelection& sel) {
    if (!s.platform.messages.confirm("This will tag the compounds in the data base with your existing compound set so "
                                     "that you may edit the compound set.\n Are you certain?",
                                     "TAG COMPOUNDS"))
        return;
    const int n = s.mainview().list3().count();
    for (int k = 1; k <= n && k <= lastCompound; ++k) {
        // The tags are added to whatever is selected already; a number of 0 or one past the list
        // is skipped.
        const long r = s.project.compounds[static_cast<std::size_t>(k)].number;
        if (r > 0 && r < static_cast<long>(sel.entries().size())) sel.setselected(r, true);
    }
}

void updatecompound(Session& s, const CompoundSelection& sel, long position, std::string& label11) {
    const long shown = sel.shown();
    if (shown <= 0 || position < 1 || position > lastCompound) return;
    compoundrec& cur = s.calc.curcompound;
    cur = s.databases.compounds.master(shown);
    s.project.compounds[static_cast<std::size_t>(position)] = cur;
    // One name text serves the list, the label and the grid. The list counts from 0, so position 1
    // is item 0.
    const std::string name = fixedText(cur.name, compoundfield::nameWidth);
    s.mainview().list3().setItem(static_cast<int>(position - 1), name);
    label11 = name;
    setrow(s, static_cast<int>(position), name);
}

bool reviewproperties(Session& s, const CompoundSelection& sel) {
    const long shown = sel.shown();
    if (shown <= 0) return false;
    compoundrec& cur = s.calc.curcompound;
    cur = s.databases.compounds.master(shown);
    // A record stored without a number takes the one it was read under.
    if (cur.number == 0) cur.number = static_cast<std::int16_t>(shown);
    s.calc.editslot = -1;
    return true;
}

void newcompound(Session& s, CompoundSelection& sel) {
    const long n = static_cast<long>(sel.entries().size());
    // A blank record: the project's compounds may fill every slot.
    compoundrec& cur = s.calc.curcompound;
    cur = compoundrec{};
    cur.name = fixedText("new compound", compoundfield::nameWidth);
    sel.append(cur.name);
    cur.number = static_cast<std::int16_t>(n + 1);
    s.calc.editslot = -1;
}

} // namespace tarven::compoundtools
