// The recovery and removal fraction reports: fr, fm25D, fm305 and fe of the
// project compounds (in columns, as a short list, and step by step for the
// selected compound) and of every database record (by the Henry's law
// correlation, or through the project's own network of units). Each returns
// true when the report is ready to be shown. The project compound list is
// the same afterwards.
#pragma once

namespace tarven {
class Session;
}

namespace tarven::compoundtools {

// "compound fr, fm": the project compounds with fr, the test-method
// fractions, fe and the saturated vapour concentrations at 40 F and 70 F.
bool cmdcompdfr(Session& s);
// "short list H, fm, fr": the project compounds, estimated, with K at 100 C,
// H, the test-method fractions, fr, CAS and the source of H.
bool cmdshourtlist(Session& s);
// "All compound fr from treatment": every database record run through the
// project's network in place of project compound 2.
bool cmdtreatment(Session& s);
// "detailed fm,fr,fe report for a compound": the selected compound's
// fractions with their steps.
bool cmddetailedfr(Session& s);
// "YYY report": every database record with fe from the Henry's law
// correlation, H, K1 and the source of H.
bool cmdyyy(Session& s);

} // namespace tarven::compoundtools
