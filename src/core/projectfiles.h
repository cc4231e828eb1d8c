// The project file set: the members that store one project under one base
// name, read into a Project and written from one.
//
//   .wwd       166-byte unit records 1..unitcount, then the optimization record
//   .wwt       740-byte record 1: the system description
//   .ccc       155-byte project compounds in list order (negative numbers left out)
//   .wwa       166-byte unit templates 1..50
//   .www       490-byte wastes 0..wastecount (record n holds waste n - 1)
//   .comments  text: one line per comment slot 1..40, owner unit and quoted text
//
// Reading never creates a file. A save replaces the members as one (see
// setjournal.h): a failure, or a run killed while it saves, leaves the whole
// old set or the whole new one, never a mix. Saves and loads hold an advisory
// lock on the set's folder, so two runs never write one folder at once.
#pragma once

#include "core/numtext.h"
#include "core/paramdb.h"
#include "core/project.h"
#include "platform/filesystem.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarven {

// The file a failed operation stopped at, with an error number and text in
// the numbering of the program's messages (53 file not found, 57 device I/O
// error, 61 disk full, 62 input past end of file, 75 path/file access error,
// 76 path not found, 70 the folder is in use by another run, 9 more records
// than the project holds, 380 a value that a load would refuse).
inline constexpr int refusedValueFault = 380;
struct FileFault {
    int number = 0;
    std::string reason; // what went wrong, in words
    std::string file;   // the file it went wrong with
    // reason + ": " + file
    std::string description() const;
};

// The fault for a system error code (errno) on a file.
FileFault filefault(int err, const std::string& file);

// How a set reaches the disk: the file layer (the system's unless a test
// puts a double in) and how long a load or a save waits for another run that
// holds the set's folder before it gives up.
struct SetAccess {
    platform::FileSystem* files = nullptr;
    std::chrono::milliseconds lockwait{5000};
    // The parameter database whose captions a save's refusal names a unit's
    // value by (the row of its property sheet); none: by the field's name.
    const ParamDatabase* params = nullptr;
    // Where a load says which temperatures it took at their range's nearest
    // end (mendtemperatures); none: it takes them all the same.
    std::vector<std::string>* mended = nullptr;
    platform::FileSystem& fs() const { return files ? *files : platform::systemfiles(); }
};

// The base name of a set: the path without the extension of its file name
// when that is the extension of a member (.wwd, .wwt, .ccc, .wwa, .www,
// .comments, in any letter case). Other dots belong to the name:
// "plant.v2.wwd" and "plant.v2" both give "plant.v2".
std::string projectbase(std::string_view path);

// The paths of the members. The .wwd is the chosen name itself; the others
// are the base name of it followed by their extensions.
struct ProjectSetNames {
    std::string wwd, wwt, ccc, wwa, www, comments;
};
ProjectSetNames projectsetnames(const std::string& chosenwwd);

// The steps of a load, in the words of its message.
namespace loadstep {
inline constexpr std::string_view units = "opening project file 1";
inline constexpr std::string_view system = "opening project file 2";
inline constexpr std::string_view compounds = "opening project file 3";
inline constexpr std::string_view templates = "opening project file 4";
inline constexpr std::string_view wastes = "opening project file 5";
} // namespace loadstep

// The range of parameter field `field` (a unitrec field name) of a unit of
// type `type`: the one table of the ranges that the rows of the units'
// property sheets hold (a length, area or flow is not negative, a fraction
// lies from 0 to 1, a count is a whole number, a water temperature lies from
// 0 to 100 C, a collection unit's flags `open`, `openi` and `openo` are 0 or
// 1). Any for a field whose range the type's model does not bound.
// Every way a unit's values enter (the property sheet, the units sheet
// import, a project load and save, a unit range, the predecessor import, the
// optimization window) checks them against it through unitrecproblem.
FieldRange unitfieldrange(int type, std::string_view field);
// The unit fields that rows 1 to 19 of a unit's property sheet (and the unit
// windows, which keep the same order) store into, by the layout of the unit's
// type: the collection elements (types 1 to 15), the flow diversions (47 to
// 49, rows 1 to 4) and every other type. Row 1 is the "name".
std::span<const std::string_view> unitsheetfields(int type);
// The caption of row `row` of the property sheet of unit type `type` (row 1
// the name) as the parameter database names it, without trailing blanks;
// empty for a row the type's list names no record for.
std::string unitrowcaption(const ParamDatabase& db, int type, int row);
// The caption of the row that stores into unit field `field` ("rad", ...)
// for a unit of type `type`; empty when no row of its sheet does.
std::string unitfieldcaption(const ParamDatabase& db, int type, std::string_view field);
// The general settings fields that rows 1 to 20 of "general default set 1"
// (and fields 11 to 30 of the units sheet's general settings line) store
// into, each a single-precision field.
std::span<const std::string_view> generalsheetfields();
// The single-precision field `field` of a unit record ("leng", "dissol",
// ...); null for a field of another kind or name.
float* unitsinglevalue(unitrec& u, std::string_view field);
// The checks of a unit record read from a file (a project set's unit or
// template, a unit-range file's record) or entered, as the message of the
// first value refused ("<place>: field <name> value <v> <problem>"); empty
// when the record may be taken: every single-precision value is a finite
// number, each (and each of the flags `open`, `openi`, `openo`) lies in its
// range by the unit's type (unitfieldrange; not for
// `bytype` false, the unit templates, whose fields also hold the sheets' map
// and display settings), a collection unit (types 1 to 15) holds a
// conduit model code in `rsv5`, and the cross-section the calculation
// derives from a pipe's radius or a channel's width and height (by type
// too) is a number single precision holds.
std::string unitrecproblem(const unitrec& u, const std::string& place, bool bytype = true);
// The same check, as the field, the value and why it is refused.
struct RefusedValue {
    std::string field;
    double value = 0;
    std::string why;
};
// The temperatures of a unit record read from a stored set that lie beyond
// their range by the unit's type (a water, column, gas or air temperature: an
// earlier release took any temperature up to 1e9 C), each set to the nearest
// end of its range, which is what its model holds (at an open end, the
// nearest value within: -272.999969 for -273 C); each as the field, the
// value read and why, followed by what it became ("...; taken as 110, the
// nearest end of its range"). A value that is no finite number is left for
// unitrecrefusals to refuse.
std::vector<RefusedValue> mendtemperatures(unitrec& u);
// The same for the general settings (template record 50): its air temperature.
std::vector<RefusedValue> mendgeneraltemperatures(unitrec& g);
std::optional<RefusedValue> unitrecrefusal(const unitrec& u, bool bytype = true);
// Value `r` of unit record `u`, numbered `n`, as a load and a save refuse it:
// the unit by number and name, the value by the caption of the row of its
// property sheet the user types it into (with `params`; else, and for a
// field no row stores into, by the field's name) and why:
// "unit 6 (steam stripper): \"stages, count\" (cmarea) value -1 is negative".
std::string unitrefusaltext(const unitrec& u, int n, const RefusedValue& r, const ParamDatabase* params);
// Every field the check refuses, each once: first those that hold no finite
// number, then those out of their range by type (unitrecrefusal is the first).
std::vector<RefusedValue> unitrecrefusals(const unitrec& u, bool bytype = true);
// Why `v` cannot be the conduit model code (liquid-film model of the conduit
// run) of a unit of type `type`: empty for any other type, and for a value
// that is a whole code after rounding (1 municipal, 3 turbulent, any other
// the trench model); a value beyond -32768 to 32767 would silently fall back
// to the trench model.
std::string conduitcodeproblem(int type, double v);
// The range of field `field` of a waste record ("solids", "flow",
// "conc(3)", ...): solids, oil, dissolved solids and the concentrations are
// ppm from 0 to 1000000, the flow is a water flow (FieldRange::Flow), radius
// and drop are not negative, the temperature is a water temperature; any
// finite value for the others.
FieldRange wastefieldrange(std::string_view field);
// The same for a waste record: its single-precision values are finite
// numbers, each within its range (wastefieldrange).
std::string wasterecproblem(const wasterec& w, const std::string& place);
// Why value `v` of compound field `field` ("mw", "hl", ...) cannot be held:
// it is no finite number, or lies out of the field's range
// (compoundfieldrange), where a 0 in a field that must lie above 0 is a
// property not given (the estimates fill it in; the models take their own
// value for it). Empty when it may be held. The sheet import, the compound
// editor, a load and the calculation judge a compound's values by it.
std::string compoundvalueproblem(std::string_view field, double v);
// Every single-precision value of a compound record that
// compoundvalueproblem refuses, in the record's order.
std::vector<RefusedValue> compoundrecrefusals(const compoundrec& c);
// The single-precision field `field` of a compound record (one of those
// compoundrecrefusals names); null for any other name.
float* compoundvalue(compoundrec& c, std::string_view field);
// A compound field in words, with its name: "Henry's law constant (hl)".
std::string compoundfieldcaption(std::string_view field);
// The first of them as a message ("<place>: field <name> value <v> <why>");
// empty when the record may be taken.
std::string compoundrecproblem(const compoundrec& c, const std::string& place);
// Every value of the general settings (unit template 50) that is no finite
// number or lies out of its range (generalfieldrange): the weather, the
// values the collection units take from them (the water temperature, the
// pipe radius, ...). A 0 of settings never filled (their mark, stat1, 0) is
// taken: the first operation that needs them fills them.
std::vector<RefusedValue> generalrecrefusals(const unitrec& g);
// The check of unit template `n` as a load and a save make it: the general
// settings by generalrecrefusals, every other template by unitrecproblem
// without the ranges by type. Empty when it may be taken.
std::string templateproblem(const unitrec& t, int n, const std::string& place);

struct SetReadFault {
    std::string step; // one of loadstep
    FileFault fault;
};

// Reads the set whose .wwd is `wwd` into p, over what p holds (the caller
// clears it first):
// - units: records 1..400 (and record 401 when it is the optimization
//   record); unitcount is the highest record with a type; when the record at
//   unitcount is named "optimize" it moves to element 401 and unitcount is
//   one lower, otherwise every element past the records read becomes blank;
// - sysdesc from record 1 of the .wwt, which must be whole;
// - compounds 1..n from the .ccc (more than 400 is refused); a compound
//   whose factorflag is not 11 gets the biorate temperature factor 1.046;
// - unit templates 1..50 as far as the .wwa holds them;
// - the code of waste 99 blanked, then wastes 0..100 from the .www records
//   1..101; wastecount is the highest waste read (a file without records
//   leaves it);
// - the comment slots from the .comments file, when there is one.
// A trailing part record is not read. Returns the step and file that failed;
// p is then partly filled. `compoundsread` receives n.
// Before reading, a save of the set that was interrupted is finished (see
// setjournal.h); the folder stays locked while the set is read.
// A unit record that unitrecproblem refuses, a template that templateproblem
// refuses, and a waste record with such a value or with negative solids, oil,
// dissolved solids, flow, radius, drop or concentration, is not taken (its
// element stays as it was); each is described in `refused` ("<file> record
// 4 (waste 3): field flow value -20 is negative", a unit's value as
// unitrefusaltext names it, by the captions of `access.params`) when that is
// given. A set with such a record is not one to take: the callers refuse it
// whole. A unit's or waste's temperature beyond its range is first taken at
// the range's nearest end (mendtemperatures), said in `access.mended`: a
// stored set loads whatever temperatures an earlier release let it hold.
// The compounds are read as readcompoundfile reads them.
std::optional<SetReadFault> readprojectset(const std::string& wwd, Project& p, int& compoundsread,
                                           const SetAccess& access = {},
                                           std::vector<std::string>* refused = nullptr);

// The compounds (without the factor rule) and the wastes of the set whose
// member `chosen` is, read as readprojectset reads them.
std::optional<FileFault> readwasteset(const std::string& chosen, Project& p, int& compoundsread,
                                      const SetAccess& access = {},
                                      std::vector<std::string>* refused = nullptr);

// Finishes a save of the set of `wwd` that was interrupted, without reading
// the set.
std::optional<FileFault> finishprojectset(const std::string& wwd, const SetAccess& access = {});

// The members one by one. readcompoundfile reads compounds 1..n over p's
// (the others keep theirs), applying the factor rule when asked. The
// compounds are read as the file holds them: the values compoundrecrefusals
// refuses are the caller's to settle (the project load estimates them or
// names them; the calculation refuses a compound that still holds one).
std::optional<FileFault> readcompoundfile(const std::string& path, Project& p, bool normalisefactors, int& count);
std::optional<FileFault> readwastefile(const std::string& path, Project& p,
                                       std::vector<std::string>* refused = nullptr,
                                       std::vector<std::string>* mended = nullptr);
// Missing or unreadable comments leave the slots as they are; a file stops
// filling slots where it ends or where an entry cannot be read, after at most
// 40 entries.
void readcommentsfile(const std::string& path, Project& p);
void readcommentstext(std::string_view text, Project& p);
// Slots 1..40, one line each: the owner unit number, a comma and the text in
// double quotes (commas, quotes and line ends read back whole).
std::string commentstext(const Project& p);

// Writes the set of p: the .wwd under `wwd`, the other members under the
// base name of `wwd`. The .wwd holds units 1..unitcount and, when element 401
// is the optimization record, that record after them; the .ccc holds compounds
// 1..compoundcount whose number is not negative, and the wastes' compound
// concentrations are moved to the places of the compounds written; the .www
// holds wastes 0..wastecount (at most 100). Returns the member that failed;
// every old member is then as it was. A member that is write-protected is
// not replaced: the save stops before writing anything and names it. So
// does a unit, the optimization record or a unit template with a value that
// unitrecproblem refuses, and a waste (as written) that wasterecproblem
// refuses (a load would not take them): the fault (refusedValueFault) names
// the record, the field and the value; a unit's value by the unit's number
// and name and, with `access.params`, by the caption of its sheet's row
// ("unit 10 (cond): \"Exit T (C)\" (rad) value -274 is below ...").
std::optional<FileFault> writeprojectset(const Project& p, int compoundcount, const std::string& wwd,
                                         const SetAccess& access = {});

// The records a save writes, as bytes, to tell whether they changed since an
// earlier image: units 1..unitcount and the optimization record, the system
// record, every project compound, the unit templates but the display
// settings (a save stores the window's settings there), wastes 0..100 with
// their count, and the comments. Unit `laid`, one whose line is still being
// laid, counts as a free record (and not in unitcount when it is the highest).
//
// ImageOf::Entries leaves out what a calculation derives, so that the image
// changes only with what the user enters: of each unit the flows, loads and
// states the calculation leaves in its record (every parameter field that is
// no row of the unit's sheet, and of a vent link and a gas-phase unit all
// but the one value their sheets show), of each waste the fraction its drop
// gives off, and the wastes the floating-roof tanks claim for their oil.
//
// What a user enters of a unit are the rows of its sheet that the parameter
// database names (`SheetRows`), less the fields the calculation sets for its
// type whatever the row holds (a covered channel's "open", a pressure
// conduit's sealed entrance and exit). A unit or template that holds what
// the calculation filled in where the user left it blank (its type's
// defaults: Project::fillunit, filltemplate) reads as it was before.
enum class ImageOf { Records, Entries };

// The rows of each unit type's property sheet that the parameter database
// names by a record (bit j for row j, 1 to 19): the others read "reserved"
// and hold what the models keep there. A type whose list names no row counts
// every row of its layout; so does every type of the default.
struct SheetRows {
    std::array<std::uint32_t, 64> named;
    SheetRows() { named.fill(~std::uint32_t(0)); }
};
SheetRows sheetrows(const ParamDatabase& params);

std::vector<std::uint8_t> projectimage(const Project& p, int laid = 0, ImageOf of = ImageOf::Records,
                                       const SheetRows& rows = SheetRows());
// How many unit records projectimage(p, laid) holds.
int projectimageunits(const Project& p, int laid = 0);
// What differs between two images of projectimage, the first holding
// `beforeunits` unit records and the second `afterunits`, as a user names
// it: "units 3 and 15" first, then "the project and sheet titles", "the
// compound list", "the wastes", "the unit comments", "the unit defaults and
// general settings", "the optimization settings" where any record of them
// differs. Empty when the images are alike.
std::vector<std::string> projectimagechanges(const std::vector<std::uint8_t>& before, int beforeunits,
                                             const std::vector<std::uint8_t>& after, int afterunits);
// Whether projectimage(p) would give `image`: compared record by record as
// they are packed, with no image built (the check of every pointer event).
bool isprojectimage(const Project& p, const std::vector<std::uint8_t>& image);

// The modification time of a file, when it exists.
std::optional<std::time_t> filetime(const std::string& path);

} // namespace tarven
