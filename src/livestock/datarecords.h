// The nitrogen state of a livestock unit and the livestock data records of
// the parameter database (records 521 to 605 of collect.cwp).
//
// A data record's caption begins with its kind ("rate:", "solids:",
// "waste:", "fertil:", "manure:", "storage:", "conv:"; exact, capitals
// matter), text1 describes it, and text2 holds six more numbers in 10-character
// columns. What the three values and the numbers mean by kind:
//   rate     NH3, NO, N2O; N2, NO2, CH4, H2S, CO2     ng/m2-s
//   solids   the same                                  ug N/kg-hr
//   waste    lb N/yr per 1000 lb animal (negative: lb N per animal and
//            year), fraction of N as urea, as uric acid; lb waste per lb
//            animal per day
//   fertil   urea surface, urea plowed, NH3 plowed; (NH3)2SO4, (NH3)2PO4,
//            (NH3)NO3, (NH3)other                      % of N as NH3
//   manure   slurry, trailing hose, deep injection; solids   % of N as NH3
//   storage  cattle, swine, hens; poultry, horse and sheep, furred animal
//   conv     C that double the conversion rate, fraction of N converted per
//            hour from urea, from uric acid
//
// Site values can replace data-base values: while waste 80 holds 61407 ppm of
// compound 100, the entries of compound 30 + c in wastes 80, 81, 82 and 83
// replace the nitrogen, urea, uric acid and waste values of animal code c
// (record 549 + c), and compounds 30, 31, 32 of waste 98 the three values of
// record 579. Only entries above 0 replace anything.
#pragma once

#include "core/paramdb.h"
#include "core/project.h"
#include "core/report.h"
#include "engine/calc.h"
#include "engine/road.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarven {

// What the nitrogen operations work on.
struct NitrogenWork {
    Project& project;
    Calc& calc;
    const ParamDatabase& params;
    Report& report;
};
NitrogenWork nitrogenwork(Engine& e);

namespace datarecord {
inline constexpr long wasteBase = 549;  // 549 + animal code: kind "waste"
inline constexpr long conversion = 577; // the doubling temperature of conversiontempfactor
inline constexpr long hydrolysis = 579; // doubling temperature and hourly hydrolysis fractions
inline constexpr long rateBase = 560;   // 560 + rate mode 10 to 28 of nitrogenspecies
inline constexpr int parmConversionFactor = 24; // parmlist element of the conversion temperature factor
inline constexpr int parmNumbers = 300;         // parmlist elements 300 to 305: the six numbers
} // namespace datarecord

// Clears the nitrogen state but nh3loading, totalwasteflow, solidsmass and
// ammoniaflag (kept from the unit before), and sets the conversion
// temperature factor (parmlist 24) to 1.
void resetnitrogen(Calc& calc);

// Reads data record `record` into Calc::datarecord: its three values into
// low, def and high, its six numbers into parmlist 300 to 305 and its kind
// ("rate", "waste", "solids", "fertil", "manure", "storage", "conversion" or
// empty). A record number of 0 or less changes nothing but writes a warning
// (step lines); a record past the end of the file reads blank. Applies the
// site values, and writes the record's step lines while printdetails is 1.
void lookupdatarecord(NitrogenWork& w, long record, float& low, float& def, float& high, std::string& kind);

// The waste record of an animal code: nitrogen receives its nitrogen value,
// the state its urea and uric-acid fractions, wastefactor its lb of waste per
// lb animal per day.
void animaldatalookup(NitrogenWork& w, int animalcode, double& nitrogen, double& wastefactor);

// The factor by which the conversion rates grow from 25 C to T when D C
// double them: exp(E (1/298 - 1/(273 + T))) with E = ln 2 / (1/298 - 1/(298 + D)).
// Nothing when D gives no factor (0, or -298).
std::optional<double> doublingfactor(double D, double T);

// Sets parmlist 24 to the factor at T of the doubling temperature in record
// 577; 1 when the record gives none.
void conversiontempfactor(NitrogenWork& w, double T);

// Writes a step line while printdetails is 1.
void nitrogenstep(NitrogenWork& w, std::string_view text);

} // namespace tarven
