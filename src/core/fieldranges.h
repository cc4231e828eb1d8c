// The ranges of the number fields in words and bounds, for the checks that
// refuse a value (fieldvalueproblem) and for what the windows tell the user
// about a field.
#pragma once

#include "core/numtext.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarven {

// The bounds a range accepts, inclusive unless `lowopen` (Positive: above 0,
// not 0 itself; the air, gas and general temperatures: above -273 C):
// infinite where it sets none (Any has neither; NotNegative, Count and
// Positive have no high bound).
struct RangeBounds {
    double low;
    double high;
    bool lowopen = false;
};
RangeBounds fieldrangebounds(FieldRange range);
// The range in words, for the user: "any number", "not negative", "a
// fraction from 0 to 1", "a whole number, not negative", "from 0 to 1000000
// ppm", "a water temperature from 0 to 100 C", "from 0 to 1e+20 L/s", "an
// air temperature above -273 C, up to 56.7 C", "a relative humidity from 0 to
// 100 %", "a wind speed from 0 to 11300 cm/s", "0 or 1", "from 0 to 1e+09",
// "a whole number from 0 to 1e+09", "a percentage from 0 to 100 %", "a pH
// from 0 to 14", "a temperature above -273 C, up to 1e+09 C", "a channel height
// from 0 to 1.22 m", "a pipe radius or channel width above 0, up to 1e+09",
// "a whole-number code from -32768 to 32767" (a model's choice, which takes
// its own branch for a code it does not know), "a whole number from 0 to 2"
// (4, 15: a code the parameter database bounds so), "a cover code from -1
// to 1e+09" (a basin's cover: below 0 a control device taking that share,
// 1 closed, any other value above 0 the sweep air per area), "a gauge
// pressure above -14.7 psig (a full vacuum), up to 1e+09 psig", "from
// -1e+09 to 1e+09" (a signed measure: the design ventilation velocity), "a
// biorate from 0 to 1e+09", "a gas temperature above -273 C, up to 110 C"
// (the gas the vent links bring), "a stripper water temperature from 0 to 593
// C" (a steam stripper's feed and water).
std::string fieldrangetext(FieldRange range);
// The range of field `field` of a compound record ("mw", "dv", "hl", ...):
// the molecular weight and the gas and liquid diffusivities lie above 0; the
// density, vapour pressure at 25 C, solubility, Ka or hydrolysis rate and K
// at 100 C are not negative; the biorates (kmax, k1) lie in
// FieldRange::Biorate (up to largestBiorate); the boiling point lies
// above -273 C (FieldRange::Temperature); the Henry's law constant
// lies in FieldRange::HenryConstant; any finite value for the others (the
// Antoine constants, log Kow, the biorate temperature factor). A 0 marks a
// property not given, which the estimates fill (compoundvalueproblem).
FieldRange compoundfieldrange(std::string_view field);
// The range of field `field` of the general settings (set 1): the relative
// humidity ("oil") lies in FieldRange::RelativeHumidity, the air temperature
// ("solids") in FieldRange::AirTemperature, the wind speed ("dissol") in
// FieldRange::WindSpeed; the values the collection units take from the
// settings in the range of the unit field they fill (the water temperature,
// "temp", a water temperature; the pipe radius, "rad", above 0; the waste
// flow a flow; the opening area, vent radius and height, line length and
// slope measures, the design ventilation of trenches and of manholes a
// signed measure, as the design velocity it gives new units); the
// roughness, friction factor and J trap period measures, the share of the
// wind a fraction; any finite value for the others (the reserved settings,
// set 2 and the calculation parameters). Every way the settings enter (the general
// settings sheet, the units sheet's general settings line, a load, the
// predecessor import, the parameter sweep) holds them to it.
FieldRange generalfieldrange(std::string_view field);
// A field of the general settings set 1 that has a range, as the messages
// name it: "wind speed" (dissol), "air temperature" (solids), "relative
// humidity" (oil), "water temperature" (temp), "pipe radius" (rad), ...;
// empty for the others.
std::string generalfieldcaption(std::string_view field);
// Why a value read as `v` cannot be stored in a single-precision field of
// range `range`, judged on what the field would hold, as a save then sees
// it: 1.0000001e20 L/s is held as 1.00000011e20, above the flow range's end
// as a single holds it (1.00000002e20, which 1e20 itself is held as and
// which is taken). `held` receives
// the value the message names: the stored value when only it is refused,
// else `v`. Empty when it may be stored.
std::string singlefieldproblem(double v, FieldRange range, double& held);
// A refused value as the messages write it (nine significant digits).
std::string refusednumber(double v);
// A number the user typed (into a box, a row of a sheet, a grid cell) as a
// message quotes it back: the text as typed, without the blanks at its ends,
// each control character written as its code ("\x00"); "0" for an
// empty text, which reads as 0. Never the value a field holds of it ("14.1"
// and not 14.1000004, "1e-400" and not 4.94e-324, "1.1e9" and not 1.1e+09).
std::string typednumber(std::string_view typed);

// Why a number box's text cannot be taken as its number: empty when the box
// is blank (0, as a blank box shows 0) or holds one number that a
// single-precision field holds, and nothing else; otherwise "is not a
// number" ("abc", "12abc", "1e", a control character), "is not a finite
// number" ("1e999") or why the field cannot hold it (fieldvalueproblem:
// "1e39", "1e-400", "1e-50"). A box is never read as the number it begins
// with, nor a text as 0, nor as an infinity or a 0 it does not say.
std::string numbertextproblem(std::string_view text);
// The number box captioned `caption` holding `text`, read whole as
// numbertextproblem reads it and judged in `range` as its single-precision
// field would hold it (singlefieldproblem): nothing and the refusal naming
// the caption ("\"unit number\": text \"12abc\" is not a number",
// "\"unit number\": value -1 is negative"), or its number (0 for a blank
// box, refused where 0 lies out of the range: "\"Stages\": value 0 (the box
// is empty) is not above 0"). Every box a user types a number into is read
// by this when its number is used.
struct BoxNumber {
    std::optional<double> value;
    std::string refusal;
};
BoxNumber readbox(std::string_view caption, std::string_view text, FieldRange range = FieldRange::Any);

} // namespace tarven
