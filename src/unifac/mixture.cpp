// Building a mixture: component records and group rows, the distinct groups.
#include "unifac/mixture.h"

#include "core/fixedrec.h"

#include <algorithm>

namespace tarven::unifac {

namespace {

// Identifiers -1 to -6. The group codes: water once group 17; octanol once
// group 1, seven times group 2, once group 15; and so on (count, then group,
// each as 48 + the number).
constexpr BuiltinSolvent kSolvents[] = {
    {kSolventWater, "water", 18.015f, "11A0000000000"},
    {kSolventOctanol, "octanol", 130.3f, "311721?000000"},
    {kSolventWaterGlycol, "50 percent PEG", 115.0f, "4121?3A1J0000"},
    {kSolventCellWall, "CELL WALL", 161.0f, "4421?F1O00000"},
    {kSolventPeg400, "PEG400", 400.0f, "3:22?8J000000"},
    {kSolventOrganicCarbon, "organic carbon", 315.0f, "642232?1G1[1n0"},
};

} // namespace

// The order of the entries matters: loadComponent finds identifier -3 at index 2, so a reordered
// table would load the wrong solvent.
std::span<const BuiltinSolvent> builtinSolvents() { return kSolvents; }

void groupalias(int& group) {
    if (group == kAliasedGroup) group = kAliasTarget;
}

bool UnifacMixture::addcomponent(int identifier, std::span<mixcomprec> components, int row,
                                 const compoundrec& curcompound, const CompoundDatabases& databases) {
    return loadComponent(identifier, components, row, curcompound, &databases);
}

// The database is only needed for identifiers -7, -8 and -9 or below; without
// one those load the blank record.
bool UnifacMixture::loadComponent(int identifier, std::span<mixcomprec> components, int row,
                                  const compoundrec& curcompound, const CompoundDatabases* databases) {
    if (row < 0 || row >= kGroupRows || static_cast<std::size_t>(row) >= components.size()) return false;
    mixcomprec& comp = components[static_cast<std::size_t>(row)];

    compoundrec rec; // the blank record
    const BuiltinSolvent* solvent = nullptr;
    if (identifier >= 0) {
        rec = curcompound;
    } else if (identifier == kOilReference) {
        if (databases) databases->readMaster(masterrecord::referenceOil, rec);
    } else if (identifier >= kSolventOrganicCarbon) {
        solvent = &kSolvents[-identifier - 1];
        // Only the code is filled in; name and weight come from the solvent entry below, and the
        // code then takes the same decoding path as that of a database record.
        rec.code1 = fixedText(solvent->code, compoundfield::code1Width);
    } else if (databases) {
        databases->readMaster(-static_cast<long>(identifier), rec);
    }

    if (solvent) {
        comp.name = fixedText(solvent->name, kComponentNameWidth);
        comp.mw = solvent->mw;
    } else {
        comp.name = fixedText(rec.name, kComponentNameWidth);
        comp.mw = rec.mw;
        comp.antoinea = rec.antoinea;
        comp.antoineb = rec.antoineb;
        comp.antoinec = rec.antoinec;
    }

    // workcode is overwritten by each load, so after setmixture it holds the code of the last
    // component loaded.
    workcode = codefromrecord(rec);
    // The row now holds real group numbers; numbergroups later turns them into positions, using
    // groupcount as the number of slots to visit.
    const CodeDecode decoded = parsecode(workcode, grouprows[static_cast<std::size_t>(row)]);
    comp.groupcount = static_cast<std::int16_t>(decoded.groupCount);
    comp.reserved = 0;
    return true;
}

void UnifacMixture::setmixture(std::span<mixcomprec> components, const compoundrec& curcompound,
                               const CompoundDatabases& databases) {
    // Rows beyond the new component count would otherwise keep groups of an earlier mixture. Row 0
    // is left alone, as it is no mixture component.
    for (int r = 1; r <= kMaxComponents; ++r) clearCodeSlots(grouprows[static_cast<std::size_t>(r)]);

    // The list 5, -1, 0 stops at entry 3 and gives a count of 2. As 0 ends the list, the current
    // compound has to be listed by a positive identifier.
    for (int i = 1; i < kComponentListSlots; ++i) {
        if (mixcomponents[static_cast<std::size_t>(i)] == 0) {
            mixcompcount = static_cast<std::int16_t>(i - 1);
            break;
        }
    }
    mixcomponents[0] = mixcompcount;

    // Rows that exist both here and in the caller's component table.
    int loaded = 0;
    for (int c = 1; c <= mixcompcount; ++c) {
        // Rows rise by one, so once a row is out of range the later ones are too, and stopping
        // loses nothing.
        if (!addcomponent(mixcomponents[static_cast<std::size_t>(c)], components, c, curcompound, databases)) break;
        loaded = c;
    }
    numbergroups(components, loaded);
}

// Looks each slot's group up in mixgroups, appends it if new and writes the position back into the
// row. Two rows with groups 1, 2, 15 and 17, 2 give mixgroups 1, 2, 15, 17 and become 1, 2, 3 and
// 4, 2. The rows must be freshly loaded: a second run would take the positions for group numbers.
void UnifacMixture::numbergroups(std::span<const mixcomprec> components, int loaded) {
    // Distinct groups in order of first appearance. Decoded groups lie in
    // 0..115, so the 121 entries of mixgroups always hold them all.
    loaded = std::min<int>(loaded, std::min<int>(kMaxComponents, static_cast<int>(components.size()) - 1));
    int count = 0;
    for (int c = 1; c <= loaded; ++c) {
        GroupRow& row = grouprows[static_cast<std::size_t>(c)];
        const int n = components[static_cast<std::size_t>(c)].groupcount;
        for (int s = 1; s <= n && s <= kCodeSlots; ++s) {
            const int g = row.groups[static_cast<std::size_t>(s)];
            int position = 0;
            for (int k = 1; k <= count; ++k) {
                if (mixgroups[static_cast<std::size_t>(k)] == g) {
                    position = k;
                    break;
                }
            }
            if (position == 0) {
                if (count + 1 >= kGroupSlots) continue; // cannot happen with decoded groups
                position = ++count;
                mixgroups[static_cast<std::size_t>(position)] = g;
            }
            row.groups[static_cast<std::size_t>(s)] = static_cast<std::int16_t>(position);
        }
    }
    // Entries of mixgroups above this count may still hold groups of an earlier mixture.
    mixgroupcount = static_cast<std::int16_t>(count);
}

std::vector<MissingPair> UnifacMixture::missingpairs() const {
    // mixgroupcount is a public member, so it is clamped to keep the subspan, which skips entry 0,
    // inside the table.
    const int n = std::clamp<int>(mixgroupcount, 0, kGroupSlots - 1);
    // The unifac:: prefix reaches the free function; the bare name would find this member.
    return unifac::missingpairs(tables_, std::span<const int>(mixgroups).subspan(1, static_cast<std::size_t>(n)));
}

std::vector<std::string> UnifacMixture::missingpairnotes() const {
    std::vector<std::string> out;
    for (const MissingPair& p : missingpairs()) out.push_back(describe(tables_, p));
    return out;
}

std::string UnifacMixture::missingpairnote() const {
    std::string out;
    for (const std::string& note : missingpairnotes()) out += (out.empty() ? "" : "; ") + note;
    return out;
}

} // namespace tarven::unifac
