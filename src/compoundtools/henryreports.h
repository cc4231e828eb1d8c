// Reports that set Henry's law constants beside their estimates. Each
// returns true when its report is ready to be shown. Estimates are made on
// the report's own work record: the project compound list, the current
// compound and the compound editor's slot are as they were afterwards.
#pragma once

namespace tarven {
class Session;
}

namespace tarven::compoundtools {

// "UNIFAC aqueous evaluation": every database constant beside the aqueous
// UNIFAC estimate at 25 C (records with a usable group code; the others say
// "no UNIFAC groups").
bool cmdunifacaqueous(Session& s);
// "All compound UNIFAC evaluation": every database constant beside the one
// the estimation chain finds when the main properties are estimated afresh.
bool cmduniface(Session& s);
// "compound Hl, k1": the project compounds' Henry's law constants and K1
// with their sources.
bool cmprunset(Session& s);
// "all UNIFAC hl,hlUnif,HLHM": the stored constant of records 1 to 2000
// beside three estimates, in tab-separated fields.
bool cmdthreementhods(Session& s);

// "selected k1,sol,low,mwt": every database compound that a compound list
// file names, with its missing properties estimated, koc from UNIFAC
// adjusted for ionization and the fraction ionized.
bool cmdgenproperties(Session& s);

// "compound structures": the group code of every record beside the one
// derived from the SMILES string of its CAS number, with a remark whether
// they agree.
bool cmdcompoundstructures(Session& s);

} // namespace tarven::compoundtools
