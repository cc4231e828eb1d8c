// Gas that goes round: a vent link that takes the gas of a unit below the
// one it ends at (a steam stripper's vapour led back to the separator above
// it) carries compound that the water brings back to the link's start unit
// again. A system pass works every unit out on what the links carried in the
// pass before, so each pass carries a little more round, and a loop that
// returns most of what it carries would need thousands of passes to settle.
//
// Once the flows are settled, what a pass hands on through the links of a
// loop is linear in what they carried into it: y = a + G x, x the loads the
// links carry into the pass, y what they carry out of it, G the share of a
// load each link carries that comes back to every link. Its steady state
// x = a + G x is solved directly (steadyrelease), G taken from one pass per
// link with that link's load raised. The loads the models hand the links and
// those the stream balance takes from the water agree only within the
// rounding of single precision, which a loop that carries fifty times what
// enters the plant makes some parts in a million of what enters: once the
// loads agree, last steps spread what the facility's balance still misses
// over the links (as the gains share it, each step scaled by what the one
// before closed), so that it closes far within its check.
//
// The air of a loop settles first (settleair): where a unit of the loop
// hands its first link at most the link's design flow and the other units
// pass on all the air they are brought with their own, each pass adds their
// air to what goes round until the link takes no more, some hundreds of
// passes for a link that takes a hundred times what the units add; what
// the links carry would follow an air that grows. A pass from more air than
// any link takes gives that steady state in one round of the loop.
//
// Air drawn up a collection line against the water goes round too: a
// sump's water gives off compound into the air that takes it up to the
// sump above, whose water brings it back down. A pass works each unit out
// on the air the pass before left, so that what a sump does to the air
// reaches the sump above one pass later, and passes which only repeat the
// last may swing for ever. Before the passes after the set ones (and those
// the steps on the links make), the gas the lines draw up is solved for
// directly (settlelines): the mole fraction drawn up into each line's end
// is held at a trial value, each unit's answer to the water and the gas
// that reach it is found from two passes with the trial values moved, and
// the line's chain of units is solved as linear equations (a Newton step,
// in as many passes for a line of 30 sumps as for one of 8). The passes
// then each work on the mix of what the last passes left that the
// differences of those passes give as the steady state (steadypasses),
// until a pass leaves the collection units' and the links' loads as it
// found them; lines that never do stop the compound, naming the unit whose
// loads still change.
#pragma once

#include "engine/road.h"

#include <array>
#include <functional>
#include <span>
#include <vector>

namespace tarven {

// The vent links that lie on a loop of units that feed each other
// (`recycle`, as recycleunits gives it): those whose load a later pass may
// take in again.
// With `calc`, each link's start unit's first link is read as
// passedoverlink reads it with `calc`.
std::vector<int> looplinks(const Project& project, const std::vector<char>& recycle, const Calc* calc = nullptr);

// Whether vent link `l` leads gas from one collection unit to another and
// is handed its start unit's gas within the line sweeps (a lift station's
// model hands its links the air it lets out; a unit hands its gas to the
// lowest-numbered link that starts at it): what goes round through it
// within the lines the sweeps settle in each pass (what goes round through
// units beyond the lines, the steps between passes).
bool sweptlink(const Engine& e, int l);

// Vent link `l` carries `load` (g/s; a link that carries no gas, nothing):
// its mole fraction set to give it, as its single precision holds it.
void holdlink(Engine& e, int l, double load);

// A covered sump with an open vent: its water meets its headspace gas in a
// stage, which the line sweeps work out again while the gas the lines draw
// up is held at trial values.
inline constexpr int ventedSumpType = 8;
// The least-squares combination `gamma` of the columns `a` closest to `f`
// (modified Gram-Schmidt; a column that adds nothing beyond the rounding of
// the others gets 0).
std::vector<double> leastsquares(const std::vector<std::vector<double>>& a, const std::vector<double>& f);

class GasLoops {
public:
    // `order`: the order the system passes work the units out in
    // (calculationorder), which the settling steps follow too.
    GasLoops(Engine& e, const std::vector<char>& recycle, std::span<const int> order);
    // Before every system pass: the loads the pass takes in.
    void beforepass();
    // After the system passes: settles what the links carry round at the
    // steady state, running `pass` (one system pass; false when the
    // calculation ended in it) as often as that needs, so that the records
    // are those of a pass worked out on the loads of the steady state. A
    // loop that returns all it carries, or more, has no steady state: the
    // compound stops, naming the link, and false is returned; false too
    // when a pass ended the calculation.
    // `stale`: whether a unit of the last pass worked on another load than
    // now reaches it (a unit on a water recycle, worked out before the units
    // below it changed what the recycle brings back), or took in other gas
    // than its vent links now carry.
    bool settle(const std::function<bool()>& pass, const std::function<bool()>& stale);

    // Within a system pass, before the sweeps of its lines: the vent links
    // between collection units that the sweeps hand their start unit's gas
    // (sweptlink) are held at a load through the sweeps (Calc::heldlinkloads),
    // the one the last pass settled on, or what the link carries now.
    void beforesweeps();

    // Within a system pass, after the sweeps of its lines: the steady state
    // of the gas the collection lines draw up through covered sumps, solved
    // for directly as settlelines does, each trial value of the gas held
    // through `sweeps` (the lines swept again, a covered sump's stage worked
    // out again on the gas its line brings) rather than a system pass. A
    // line of sumps under a draw, where a pass works each sump out on the gas
    // the pass before drew up, swings from pass to pass without it. True
    // when it changed the records (a step was taken); where the gas drawn
    // up already agrees with what the units below give up, to the rounding
    // of it, the records are left as the sweeps left them.
    //
    // With it, what the vent links between collection units carry round
    // (the links held by beforesweeps): with every link held at a load, the
    // lines settle in the sweeps as lines without such a link do, and what
    // each start unit then hands its link is linear in the held loads,
    // h = a + G x. Where each link is not handed its held load, to the
    // rounding of it, G is found from one call of the sweeps per link with
    // its load raised (kept while the steps close what is left), and
    // x = a + G x solved directly (steadyrelease), the sweeps made again
    // from the solution, a few steps in all whatever the air the links lead
    // round. The links then carry what their start units hand them. Where
    // the links bring back all they carry, or more, the compound stops
    // naming the link; where the steps do not settle them, the links are
    // let go and the sweeps settle them unheld (or stop the compound naming
    // the line).
    bool settlelinesinpass(const std::function<bool()>& sweeps);

private:
    double MW() const;
    std::vector<double> loads() const;
    // The links carry `x` on (as far as they carry gas); what they hold then.
    std::vector<double> carry(const std::vector<double>& x);
    // settle, without the polish of the links between collection units.
    bool settleloops(const std::function<bool()>& pass, const std::function<bool()>& stale);
    // Where the passes settled and the facility's balance misses between
    // units (what the vent links and lines hand on against what the units
    // they reach take in) by the rounding of what the vent links between
    // collection units carry round, each such link carries its share of that
    // more than its start unit hands it (linkoffsets_), and two passes take
    // that through. What the units' own balances miss is left to the
    // facility's balance check. False when a pass ended the calculation.
    bool polishlinks(const std::function<bool()>& pass);
    // Stops the compound on a loop of the links `links` whose gains `gains`
    // have no steady state.
    void nosteadystate(const std::vector<int>& links, const std::vector<double>& gains);
    // What all of vent link `link`'s air would weigh were it the compound
    // alone (g/s, a mole fraction of 1); 0 where the link carries no air.
    double aircapacity(int link) const;
    // Stops the compound on vent link `link`, which brings back `own` of
    // each gram it carries, where the steady state of what goes round,
    // `steady` g/s, lies beyond kHeldAir of its air.
    void beyondair(int link, double own, double steady);
    // The steady state of what the held vent links carry round within the
    // lines (settlelinesinpass); true when it took a step.
    bool settlelinks(const std::function<bool()>& sweeps);
    // The air the links carry (cm3/s).
    std::vector<double> flows() const;
    // The link (its place in links_) on a loop whose every unit sends on all
    // the air its links bring it, whose air grew in the last two passes
    // (from `before` to `after`, and from `after` to now) by as much each
    // time, the most (`growth`, cm3/s a pass); -1 when the air settles.
    int airgrows(const std::vector<double>& before, const std::vector<double>& after, double& growth) const;
    // Whether the air of a link on a loop that lets none of it out
    // (onairloop) grew from the flows `before` to `after`.
    bool airgrowing(const std::vector<double>& before, const std::vector<double>& after) const;
    // Stops the compound at `link`, on a loop whose air grows by `growth`
    // with every pass.
    void noairway(int link, double growth);
    // The air of the loops whose air grew in the last pass, where a unit of
    // the loop lets its first link take only so much of its gas (its design
    // flow) and lets the rest out: each pass adds the air the units add, so
    // that passes alone reach what the link takes only after some hundreds
    // of them. The loops' links are given more air than any link takes and
    // passes made until their air repeats. Where it still grows from there,
    // no unit of the loop lets air out (a basin whose link at 0 takes all
    // its gas among them): the compound stops, naming the lowest-numbered
    // link of the loop (noairway), and false is returned; false too when a
    // pass ended the calculation. Air that comes down from there neither to
    // a repeat nor growing (units that pass on a share of what they are
    // brought) is left to the passes, from the records before.
    bool settleair(const std::function<bool()>& pass);

    // The compound's figures in every unit's results, slot by slot (what a
    // pass leaves for the next to work on), and the same written back.
    std::vector<double> state() const;
    void impose(const std::vector<double>& s);
    // Whether a pass from `before` left `after`: every figure of the
    // collection units and the vent links the same within the rounding of
    // its single precision, or of the largest of its kind (with `every`,
    // those of every unit).
    bool repeats(const std::vector<double>& before, const std::vector<double>& after, bool every = false) const;
    // Passes until one leaves what it worked on and no unit worked on a
    // stale load, each after the first from what the passes before give as
    // the steady state (the links carrying `x` in each, where given); where
    // a pass left its figures no nearer to what it worked on than the pass
    // before, the passes before are dropped and the next pass works on what
    // it left. False
    // when a pass ended the calculation or the compound stopped.
    bool steadypasses(const std::function<bool()>& pass, const std::function<bool()>& stale,
                      const std::vector<double>* x);
    // The steady state of the gas the collection lines draw up from the
    // units below them, solved for directly: the mole fraction drawn up
    // into each such line's end is held at a trial value through a pass
    // (each unit then answers only the water that reaches it and the gas
    // held below it), every unit's answer is worked out from two passes
    // with the trial values moved, and the chain of units is solved as
    // linear equations, in passes that do not grow with the lines' length.
    // Lines through a covered sump are solved within every pass instead
    // (settlelinesinpass). The links carrying `x` in each pass, where given.
    // False when a pass ended the calculation.
    bool settlelines(const std::function<bool()>& pass, const std::vector<double>* x);
    // Stops the compound on lines or loops that did not settle.
    void unsettled(const std::vector<double>& before, const std::vector<double>& after);

    Engine& e_;
    // The order the passes work the units out in.
    std::vector<int> order_;
    std::vector<int> links_;
    std::vector<double> taken_;
    std::vector<double> flowstaken_;
    // The figures the last set pass worked on.
    std::vector<double> statetaken_;
    // Whether anything can go round: a recycle, a collection line, a vent
    // link. Where nothing can, the passes' figures are not compared.
    bool goesround_ = false;
    // The passes settle made, and of those the direct solve of the lines'.
    int passes_ = 0;
    int linepasses_ = 0;
    // Whether settlelines holds the gas through sweeps (settlelinesinpass),
    // not passes, and whether its last call took a step.
    bool insweeps_ = false;
    bool linessolved_ = false;
    // The units the direct solve of the lines' air last followed, and their
    // answers (ytoup and cout to cin, then to the gas held below).
    std::vector<int> lineunits_;
    std::array<std::vector<double>, 4> lineanswers_;
    // Each link: whether it lies on a loop whose air has no way out.
    std::vector<char> airloop_;
    // The loads the held links settled on in the last pass (by link number;
    // no number: none), and the gains of the held links `gainlinks_` as the
    // last solve found them (gains_[j * m + i]: what link j's start unit
    // hands it more of a load link i carries more).
    std::vector<double> settledlinks_;
    // What each held link (by link number) carries more than its start unit
    // hands it: the rounding of what goes round spread over the links so
    // that the facility's balance closes (polishlinks).
    std::vector<double> linkoffsets_;
    std::vector<int> gainlinks_;
    std::vector<double> gains_;
};

} // namespace tarven
