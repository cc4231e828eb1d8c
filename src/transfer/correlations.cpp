/*
 * Estimates the gas-side and liquid-side film coefficients of a compound at open surfaces, in
 * packings and in trenches, from empirical correlations. For surfaces a model number picks the
 * correlation, and the friction velocity of the wind or of the stream feeds the forms that need
 * one. Lengths come in as centimetres, while the formulas work in metres, feet or moles, so much
 * of the arithmetic is unit conversion. Nothing is kept between calls, but several reference
 * arguments are corrected or overwritten for the caller.
 */
#include "transfer/correlations.h"

#include "core/numtext.h"
#include "transfer/hydraulics.h"

#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>

namespace tarven {

namespace {

bool reporting(const Report& report) { return report.printdetails == 1; }

// A report line, written only while step-by-step lines are asked for; a
// line with figures is given as what makes its text, made only then: every
// surface of every compound comes through here.
template <class Text>
void reportline(Report& report, const Text& text) {
    if (!reporting(report)) return;
    // The string a callable returns lives only until printline returns.
    if constexpr (std::is_invocable_v<const Text&>) report.printline(std::string_view(text()));
    else report.printline(std::string_view(text));
}

// Mackay and Yeun liquid film (m/s) at the friction velocity u* (cm/s):
// the high-friction form above 30 cm/s, the low-friction form otherwise.
double mackayyeun(double ustar, double schmidt) {
    // The two forms nearly meet at 30 cm/s, 1.023e-3 against 1.019e-3, so switching there makes no
    // real jump. At zero friction only the 1e-6 m/s below remains.
    const double k = ustar > 30 ? 3.41e-5 * ustar : 0.0144 * std::pow(ustar / 100.0, 2.2);
    return 1e-6 + k * std::pow(schmidt, -0.5);
}

// Quiescent surface sheared by the wind (Springer): U the wind speed, fd the
// ratio of fetch to depth; gmol/(cm2 s).
double springer(Report& report, double U, double fd, double Dl, double schmidt, double ustar) {
    const double ether = std::pow(Dl / 8.5e-6, 0.66666);
    double kl = 0; // m/s
    reportline(report, "________Quiescent wind shear surface___Springer_ ");
    if (U < 325) {
        kl = 2.78e-6 * ether;
        reportline(report, [&] { return "The speed is " + fmtnum(U) + " cm/s."; });
    } else if (fd > 13.999) {
        // U * U / 10000 is the square of the speed in m/s. The sloped form reaches 2.608e-7 at a
        // ratio of 51.11, close to the constant 2.611e-7 used beyond it.
        if (fd > 51.11)
            kl = 2.611e-7 * U * U / 10000.0 * ether;
        else
            kl = (2.605e-9 * fd + 1.277e-7) * U * U / 10000.0 * ether;
        reportline(report, [&] { return "The fetch to depth ratio is " + fmtnum(fd) + "."; });
    } else {
        kl = mackayyeun(ustar, schmidt);
        reportline(report, "Springer correlation does not apply, use Mackay and Yeun (1983).");
        reportline(report, [&] { return "The friction velocity is " + fmtnum(ustar) + "cm/s."; });
        reportline(report, [&] { return "The Schmidt number is " + fmtnum(schmidt) + "."; });
    }
    // Turns m/s into gmol/(cm2 s): 100 cm per m over water's 18 cm3 per mol. The report line
    // multiplies by 0.18 to get back to m/s.
    kl *= 5.5555;
    reportline(report, [&] { return "kl is estimated as " + fmtnum(0.18 * kl) + " m/s."; });
    return kl;
}

// Friction velocity of a stream of mean velocity U/2 over depth h along a
// smooth wall (the roughness, written to 0, is the caller's eighth argument).
double streamfrictionvelocity(double U, double h, double& roughness) {
    roughness = 0;
    double ustar = 0;
    frictionvelocity(U / 2.0, h, 100, ustar, roughness);
    return ustar;
}

} // namespace

// Takes and gives cm/s: U = 1000 gives 10 * sqrt(12.4), about 35.2, which puts mackayyeun in its
// high-friction form. Both callers here turn away a negative U first.
double windfrictionvelocity(double U) { return U * std::pow(6.1 + 0.0063 * U, 0.5) / 100.0; }

// Gives gmol/(cm2 s). Unusable input yields 1e-20 rather than 0, so a reciprocal of the result
// stays finite.
double kgsurface(Report& report, double U, double d, double Dv, int model) {
    if (U < 0 || Dv == 0) return 1e-20;
    // These models raise d to a negative power or divide by a power of it; models 3 and 6 ignore d
    // and so accept 0.
    const bool needsLength = model == 1 || model == 2 || model == 4 || model == 5;
    if (needsLength && d == 0) return 1e-20;
    double kg = 0;
    switch (model) {
    case 1:
        kg = 4.03e-6 * std::pow(U, 0.804) * std::pow(d, -0.196) * std::pow(Dv, 0.667);
        break;
    case 2: {
        const double schmidt = (0.000181 / 0.0012) / Dv;
        kg = 0.00409 * 0.00482 * std::pow(U / 100.0, 0.78) * std::pow(schmidt, -0.67) *
             std::pow(d / 100.0, -0.11);
        break;
    }
    case 3: {
        const double schmidt = 0.15 / Dv;
        const double ustar = windfrictionvelocity(U);
        // The bracket is in m/s; 100 / 24300 converts it through the molar volume of air in cm3.
        // In still air the 0.001 term alone is left.
        kg = (0.000462 * ustar * std::pow(schmidt, -0.67) + 0.001) * 100.0 / 24300.0;
        reportline(report, [&] { return "The Schmidt number is " + fmtnum(schmidt) + "."; });
        reportline(report, [&] { return "The friction velocity is " + fmtnum(ustar) + "cm/s."; });
        break;
    }
    case 4:
        kg = 9.9e-7 * U * Dv / std::pow(d, 0.1);
        break;
    case 5:
        kg = 2.3e-6 * std::pow(U, 0.804) * std::pow(d, -0.196) * std::pow(Dv, 0.667);
        break;
    case 6:
        kg = 0.05 * std::pow(Dv / 0.088, 0.667) / 240.0;
        break;
    default:
        break;
    }
    // Reached by an unknown model, or by U = 0 in models 1, 2, 4 and 5. The substitute, about
    // 4.1e-6, equals what model 3 gives in still air.
    if (kg == 0) kg = 0.1 / 24300.0;
    reportline(report,
               [&] { return "kg is estimated as " + fmtnum(240.0 * kg) + " m/s.  Model:" + numtext(model); });
    return kg;
}

// T matters only to models 2 and 7. `seventh` and `eighth` are read by some models and written by
// others, so a caller that reuses its variables passes the changed values on to the next call.
double klmodel(Report& report, double U, double h, double Dl, double T, int model, double& seventh,
               double& eighth) {
    if (h <= 0 || U < 0 || Dl == 0) return 1e-20;
    const double schmidt = 0.01 / Dl;
    const double ustar = windfrictionvelocity(U);
    // Scales an oxygen-based rate to the compound: 1 at Dl = 2.5e-5, about 0.62 at half that.
    const double oxygen = std::pow(Dl / 2.5e-5, 0.7);
    switch (model) {
    case 1: {
        const double x = 48.0 * std::pow(U, 1.25) / std::exp(56.6 / std::pow(U, 0.25));
        return 1e-5 * (17.6 * std::pow(x, 0.195) - 7.72) * std::pow(Dl / 1e-5, 0.7);
    }
    case 2:
        return 2.5e-5 * 3.314 * std::pow(1.024, T - 20.0) * std::pow(U, 0.67) / std::pow(h / 3.0, 0.85) *
               oxygen;
    case 3:
        return 0.000783 * std::pow(U, 0.67) / std::pow(h, 0.85) * oxygen;
    case 4:
        return 0.00078 * std::pow(U, 0.69) / std::pow(h, 0.853) * oxygen;
    case 5:
        return mackayyeun(ustar, schmidt) * 100.0 / 18.0;
    case 6:
        // h is handed over as springer's fd, so under this model it is read as the fetch to depth
        // ratio.
        return springer(report, U, h, Dl, schmidt, ustar);
    case 7:
        // Without its eighth argument the form has no value.
        if (eighth == 0) return 0;
        return 0.000342 * std::pow(h, -1.52) * std::pow(eighth, -2.52) * std::pow(T, 0.67) * oxygen;
    case 8:
        // The default is written back, so the caller's variable holds 0.002 afterwards.
        if (seventh == 0) seventh = 0.002;
        return 0.000267 * (0.17 * U * U / 981.0 / h + 1.0) * std::pow(seventh * 0.01 * U, 0.375) / 0.18 *
               oxygen;
    case 9: {
        // Overwrites whatever the caller passed as `eighth`, a value model 7 depends on.
        const double wall = streamfrictionvelocity(U, h, eighth);
        return 0.75 * Dl * 100.0 * wall / 100.0 / std::pow(100.0 * Dl, 0.5);
    }
    case 10: {
        const double wall = streamfrictionvelocity(U, h, eighth);
        return mackayyeun(wall / 0.0345, schmidt) * 100.0 / 18.0;
    }
    case 11:
        if (seventh == 0) seventh = 0.002;
        return 7.603 * std::pow(schmidt, -1.047) * std::pow(h / 100.0, 0.667) *
               std::pow(seventh * 0.01 * U, 0.338) / 0.18 * oxygen;
    default:
        // An unknown model gives exactly 0, unlike the 1e-20 of unusable input.
        return 0;
    }
}

void kgpacking(double d, double e, double G, double& kg) {
    // No flux, no packing size or no packing (void fraction 1): no film.
    if (G == 0 || d == 0 || e == 1) {
        kg = 0;
        return;
    }
    // The diffusivity is fixed at 0.088, so kg is the same for every compound.
    const double schmidt = (0.00018 / 0.0011) / 0.088;
    // 29 g/mol turns the molar flux into a mass flux: G = 0.001 with d = 2.54 gives about 409.
    const double reynolds = 29.0 * G * d / 0.00018;
    kg = 1.1958 * G * std::pow(schmidt, -0.666) * std::pow(reynolds / (1.0 - e), -0.36);
    // From gmol/(cm2 s) to cm/s, so unlike kgsurface the result is a velocity.
    kg *= 24000.0;
}

void klpacking(double d, double& v, double& Dl, double& kl) {
    // The positive velocity and the default diffusivity both go back to the caller, even when d is
    // 0 and kl ends as 0.
    if (v < 0) v = -v;
    if (Dl == 0) Dl = 1e-5;
    if (d == 0) {
        kl = 0;
        return;
    }
    const double schmidt = 0.01 / Dl;
    const double reynolds = v * d / 0.01;
    kl = 25.1 * (Dl / d) * std::pow(reynolds, 0.45) * std::pow(schmidt, 0.5);
}

void trenchkl(Report& report, double Q, double h, double W, double Dl, double& kl) {
    const double hft = h / 2.54 / 12.0;
    const double ratio = std::pow(Dl / 0.000021, 0.83); // oxygen diffusion adjustment
    double v = 0;    // ft/s
    double rate = 0; // ft/day
    if (W != 0 && h != 0) {
        // Q / (h * W) is in cm/s and the divisions make it ft/s. A negative flow counts as none,
        // which also keeps the fractional power below defined.
        v = Q / (h * W) / 12.0 / 2.54;
        if (v < 0) v = 0;
        rate = ratio * 21.6 * std::pow(v, 0.67) / std::pow(hft, 0.85);
    }
    // From ft/day to m/s: 1 ft/s at a depth of 1 ft with a ratio of 1 gives 21.6 ft/day, or
    // 7.62e-5 m/s. With no width or depth the rate is still 0 here, and the report is written all
    // the same.
    kl = rate * 0.3048 / 86400.0;
    reportline(report, "Trench model for mass transfer from a surface.");
    reportline(report, [&] { return " The effective depth of water flow (h) is " + fmtnum(hft) + " ft."; });
    reportline(report, [&] { return " The water flow rate is " + fmtnum(Q) + " cm3/s."; });
    reportline(report, [&] { return " The velocity of the flow (v)is " + fmtnum(v) + " ft/s."; });
    reportline(report, [&] { return " The width of the unit is " + fmtnum(W) + " cm."; });
    reportline(report, [&] {
        return " The oxygen diffusion coefficient (ratio) adjustment factor is " + fmtnum(ratio) + ".";
    });
    reportline(report, " reareation constant(ft/day) = 21.6 * v ^ 0.67 / h ^ 0.85 * Ratio ");
    reportline(report, [&] {
        return " The liquid phase mass transfer coefficient from surface is " + fmtnum(kl) + " m/s.";
    });
}

} // namespace tarven
