// The pit storage model (unit type 60): manure held in a pit or store for a
// number of days. For ammonia it forms ammonia from the organic nitrogen that
// enters and releases a share of it, by a two-film transfer over the pit
// surface (storage type 1) or by the emission factors of the data records of
// the storage type; a second record adds the other nitrogen species. Other
// compounds are not emitted.
//
// Parameters (parmlist): 2 temperature (C), 3 length and 5 width (m; their
// product is the area), 4 depth (0: the unit is not calculated), 8 storage
// time (days), 11 animal code, 12 storage type: 1 transfer, 5 liquid
// fraction, 6 deep litter, 7 house litter, 8 house solid floor, 9 house
// slatted, 10 compost.
//
// Data records by storage type: the release record 580 (2), 581 (3), 584
// (11), 602 (6), compost 583 for animal codes below 5 and 582 otherwise, else
// 596 + type; the species record 530 + type (compost: the same as its release
// record).
#pragma once

#include "engine/road.h"

#include <cstdint>

namespace tarven {

void pitstoragemodel(Engine& e, std::int16_t& unit);

// The data records of a storage type and animal code: the release record and
// the species record.
struct PitRecords {
    long release = 0, species = 0;
};
PitRecords pitrecords(int storagetype, int animalcode);

} // namespace tarven
