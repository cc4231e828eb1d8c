// The UNIFAC activity-coefficient engines: the general engine with the
// main-group interaction parameters, and the aqueous engine with the
// group-by-group aqueous parameters and its chain-length and group
// corrections.
//
// ln gamma_j = C_j + R_j with the combinatorial part (z = 10)
//   C_j = ln phi_j + 5 q_j ln(tau_j / phi_j) + l_j - phi_j sum_i x_i l_i,
//   phi_j = r_j / sum x r, tau_j = q_j / sum x q, l_j = 5 (r_j - q_j) - r_j + 1
// and the residual part
//   R_j = sum_k v_k Q_k (ln Gamma_k - ln Gamma_k(pure j)),
//   ln Gamma_k / Q_k = 1 - ln(sum_m theta_m psi_mk) - sum_m theta_m psi_km / sum_n theta_n psi_nm,
//   psi_mn = exp(-a_mn / T).
//
// Precision: the group constants and the per-component sums r, q, l and the
// products count x Q are single precision, as the data files carry them; the
// mixture sums, psi, the logarithms and the results are double precision.
#include "unifac/mixture.h"
#include "core/textutil.h"

#include <algorithm>
#include <cmath>

namespace tarven::unifac {

namespace {

constexpr double kKelvinOffset = 273.16;
constexpr double kLowestTemperature = 200.0; // kelvin; colder mixtures get no result
constexpr double kLnGammaCap = 88.0;
constexpr double kSumFloor = 0.0001;   // for the mixture sums of r and q
constexpr double kGroupFloor = 0.00001; // for the group sums of the residual part
constexpr double kNegativeGroupSum = 0.01;
constexpr double kPsiGroupWithWater = 0.0001; // psi of a group above 97 with water
constexpr double kNegligibleFraction = 1e-25;
constexpr int kLastStandardGroup = 97;  // groups above it pair with water by their own constants
constexpr int kLastAqueousColumn = 101; // aqueous rows hold groups 0 to 101 as columns

// Fragment records whose column 17 holds the constants of the chain-length
// correction, and the records of the two global constants of the group
// correction.
constexpr int kChainColumn = 17;
constexpr int kChainWithAlcohol = 79;
constexpr int kChainWithEster = 80;
constexpr int kChainExponent = 81;
constexpr int kChainPlain = 82;
constexpr int kChainThreshold = 83;
constexpr int kChainFreeLength = 7;
constexpr int kAcidConstRecord = 13;
constexpr int kAlcoholConstRecord = 12;

// ln gamma capped; a value that is not a number gives no result (0).
double gammaFromLn(double ln, bool exactOne) {
    if (std::isnan(ln)) return 0.0;
    if (ln > kLnGammaCap) ln = kLnGammaCap;
    if (exactOne && ln == 0.0) return 1.0;
    return std::exp(ln);
}

// Components 1 to n all got a coefficient (a 0 is "no result").
bool allResults(const std::array<double, kMaxComponents + 1>& gamma, int n) {
    for (int j = 1; j <= n; ++j)
        if (!(gamma[static_cast<std::size_t>(j)] > 0.0)) return false;
    return true;
}

} // namespace

struct UnifacMixture::ExtraTerms {
    int chainCount = 0;      // total count of group 2
    bool hasAlcohol = false; // a slot holds group 15
    bool hasEster = false;   // a slot holds group 23
};

platform::MessageRequest missingCodeMessage(const std::string& name) {
    return platform::MessageRequest{"no data for UNIFAC for " + std::string(trimright(name, std::string_view(" \0", 2))) + ", set parameters",
                                    "UNIFAC code missing", platform::Buttons::OkCancel, platform::Answer::Cancel,
                                    platform::Icon::Information};
}

float aqueousparam(const UnifacTables& tables, int i, int j) {
    if (i < 0 || i >= kFragSlots || j < 0 || j >= kFragSlots) return 0.0f;
    const fragrec& row = tables.fragdata[static_cast<std::size_t>(i)];
    if (i == kWaterGroup && j > kLastAqueousColumn)
        return tables.fragdata2[static_cast<std::size_t>(j)].frag2consts[kAqwater];
    if (j <= kLastAqueousColumn) return row.aqrow[static_cast<std::size_t>(j)];
    const int main = tables.fragdata[static_cast<std::size_t>(j)].nktab;
    return main < static_cast<int>(row.aqrow.size()) ? row.aqrow[static_cast<std::size_t>(main)] : 0.0f;
}

void UnifacMixture::clearResults() {
    for (int j = 1; j <= kMaxComponents; ++j) mixgamma[static_cast<std::size_t>(j)] = 0.0;
}

// Steps shared by both engines: the component sums, the combinatorial part,
// the mixture group terms and the residual part, into lnGamma_[1..N]. psi_
// and mixgroups 1..G are ready, and every mixture group lies in 0..115.
bool UnifacMixture::solve(int G, std::span<const double> x, int N,
                          std::span<const mixcomprec> components, bool aqueous, const std::string* messageName,
                          platform::MessageBoxes& messages, ExtraTerms* extra) {
    const auto& frag = tables_.fragdata;
    auto fragOf = [&](int position) -> const fragrec& {
        return frag[static_cast<std::size_t>(mixgroups[static_cast<std::size_t>(position)])];
    };

    // Component sums.
    area_.fill(0.0);
    double rsum = 0.0, qsum = 0.0;
    for (int j = 1; j <= N; ++j) {
        const mixcomprec& comp = components[static_cast<std::size_t>(j)];
        const int n = comp.groupcount;
        if (n <= 0) {
            messages.show(missingCodeMessage(messageName ? *messageName : comp.name));
            clearResults();
            return false;
        }
        const GroupRow& row = grouprows[static_cast<std::size_t>(j)];
        if (n > kCodeSlots) {
            clearResults();
            return false;
        }
        for (int s = 1; s <= n; ++s) {
            const int k = row.groups[static_cast<std::size_t>(s)];
            if (k < 1 || k > G) { // a row that setmixture did not number
                clearResults();
                return false;
            }
        }
        const double xj = x[static_cast<std::size_t>(j)];
        float rj = 0.0f, qj = 0.0f;
        auto& theta = slotTheta_[static_cast<std::size_t>(j)];
        for (int s = 1; s <= n; ++s) {
            const int c = row.counts[static_cast<std::size_t>(s)];
            const int k = row.groups[static_cast<std::size_t>(s)];
            const fragrec& f = fragOf(k);
            rj += static_cast<float>(c) * f.rr;
            qj += static_cast<float>(c) * f.qq;
            const float area = static_cast<float>(c) * f.qq;
            theta[static_cast<std::size_t>(s)] = area;
            area_[static_cast<std::size_t>(k)] += xj * area;
            if (extra) {
                const int g = mixgroups[static_cast<std::size_t>(k)];
                if (g == kChainGroup) extra->chainCount += c;
                if (g == kAlcoholGroup) extra->hasAlcohol = true;
                if (g == kEsterGroup) extra->hasEster = true;
            }
        }
        rsum += xj * rj;
        qsum += xj * qj;
        r_[static_cast<std::size_t>(j)] = rj;
        q_[static_cast<std::size_t>(j)] = qj;
        // Kept in double after the division, so that a pure component's slot
        // fractions equal the mixture's group fractions bit for bit and a
        // pure component gets exactly ln gamma = 0.
        if (qj > 0.0f)
            for (int s = 1; s <= n; ++s) theta[static_cast<std::size_t>(s)] /= static_cast<double>(qj);
    }

    for (int m = 1; m <= G; ++m) {
        if (qsum == 0.0) qsum = kSumFloor;
        theta_[static_cast<std::size_t>(m)] = area_[static_cast<std::size_t>(m)] / qsum;
    }

    double L = 0.0;
    for (int j = 1; j <= N; ++j) {
        const auto jj = static_cast<std::size_t>(j);
        l_[jj] = 5.0f * (r_[jj] - q_[jj]) - r_[jj] + 1.0f;
        L += x[jj] * l_[jj];
    }

    // Combinatorial part.
    for (int j = 1; j <= N; ++j) {
        const auto jj = static_cast<std::size_t>(j);
        if (rsum == 0.0) rsum = kSumFloor;
        const double phi = r_[jj] / rsum;
        const double tau = q_[jj] / qsum;
        lnGamma_[jj] = phi > 0.0 ? std::log(phi) + 5.0 * q_[jj] * std::log(tau / phi) + l_[jj] - phi * L : 0.0;
    }
    if (N >= 1 && (aqueous || rsum > 0.0)) volumefraction1 = x[1] * r_[1] / rsum;

    // Mixture group terms.
    for (int k = 1; k <= G; ++k) {
        double s = 0.0;
        for (int m = 1; m <= G; ++m)
            s += theta_[static_cast<std::size_t>(m)] * psi_[static_cast<std::size_t>(m)][static_cast<std::size_t>(k)];
        groupSum_[static_cast<std::size_t>(k)] = s == 0.0 ? kGroupFloor : s;
    }
    for (int i = 1; i <= G; ++i) {
        const auto ii = static_cast<std::size_t>(i);
        double u = 0.0;
        for (int k = 1; k <= G; ++k) {
            const auto kk = static_cast<std::size_t>(k);
            u += theta_[kk] * psi_[ii][kk] / groupSum_[kk];
        }
        const double s = groupSum_[ii] < 0.0 ? kNegativeGroupSum : groupSum_[ii];
        groupTerm_[ii] = 1.0 - std::log(s) - u;
    }

    // Residual part.
    for (int j = 1; j <= N; ++j) {
        const auto jj = static_cast<std::size_t>(j);
        const GroupRow& row = grouprows[jj];
        const auto& theta = slotTheta_[jj];
        const int n = components[jj].groupcount;
        std::array<double, kSlots> P{};
        for (int s = 1; s <= n; ++s) {
            const auto ks = static_cast<std::size_t>(row.groups[static_cast<std::size_t>(s)]);
            double p = 0.0;
            for (int t = 1; t <= n; ++t)
                p += theta[static_cast<std::size_t>(t)] *
                     psi_[static_cast<std::size_t>(row.groups[static_cast<std::size_t>(t)])][ks];
            P[static_cast<std::size_t>(s)] = (!aqueous && p == 0.0) ? kGroupFloor : p;
        }
        double residual = 0.0;
        for (int s = 1; s <= n; ++s) {
            const auto ss = static_cast<std::size_t>(s);
            const auto ks = static_cast<std::size_t>(row.groups[ss]);
            double v = 0.0;
            for (int t = 1; t <= n; ++t) {
                const auto tt = static_cast<std::size_t>(t);
                if (P[tt] == 0.0) continue; // only in the aqueous engine
                v += theta[tt] * psi_[ks][static_cast<std::size_t>(row.groups[tt])] / P[tt];
            }
            const double bracket =
                P[ss] == 0.0 ? groupTerm_[ks] - (1.0 - v) : groupTerm_[ks] - (1.0 - std::log(P[ss]) - v);
            const float cq = static_cast<float>(row.counts[ss]) * fragOf(static_cast<int>(ks)).qq;
            residual += cq * bracket;
        }
        lnGamma_[jj] = residual + lnGamma_[jj];
    }
    return true;
}

bool UnifacMixture::unifacgamma(double temperature, int groupcount, std::span<double> fractions, int compcount,
                                std::span<const mixcomprec> components, platform::MessageBoxes& messages) {
    const std::size_t lastFraction =
        std::min<std::size_t>(kMaxComponents, fractions.empty() ? 0 : fractions.size() - 1);
    for (std::size_t j = 1; j <= lastFraction; ++j) {
        if (fractions[j] > 1.0)
            fractions[j] = 1.0;
        else if (fractions[j] < 0.0)
            fractions[j] = kNegligibleFraction;
    }

    // A mixture beyond the tables gets no result.
    if (compcount < 0 || compcount > kMaxComponents || static_cast<std::size_t>(compcount) >= components.size() ||
        static_cast<std::size_t>(compcount) >= fractions.size() || groupcount < 0 || groupcount > kMaxMixGroups) {
        clearResults();
        return false;
    }

    const double T = temperature + kKelvinOffset;
    if (!(T >= kLowestTemperature)) {
        clearResults();
        return false;
    }

    // Group 98 is taken as 86, in the shared list itself. The row of a group
    // is built with the list as it stands at that moment, so a column after
    // the row still sees 98.
    std::array<int, kWork> before{};
    for (int i = 1; i <= groupcount; ++i) {
        int& g = mixgroups[static_cast<std::size_t>(i)];
        if (g < 0 || g >= kFragSlots) {
            clearResults();
            return false;
        }
        before[static_cast<std::size_t>(i)] = g;
        groupalias(g);
    }
    const auto& nktab = tables_.grouptable.nktab;
    for (int i = 1; i <= groupcount; ++i) {
        const auto ii = static_cast<std::size_t>(i);
        const int gi = mixgroups[ii];
        const int mi = nktab[static_cast<std::size_t>(gi)];
        for (int j = 1; j <= groupcount; ++j) {
            const auto jj = static_cast<std::size_t>(j);
            const int gj = j > i ? before[jj] : mixgroups[jj];
            double p;
            if (gi > kLastStandardGroup && gj == kWaterGroup)
                p = kPsiGroupWithWater;
            else if (gj > kLastStandardGroup && gi == kWaterGroup)
                p = std::exp(-tables_.fragdata2[static_cast<std::size_t>(gj)].frag2consts[kWaterint] / T);
            else
                p = std::exp(-tables_.interactparm[static_cast<std::size_t>(mi)]
                                                  [static_cast<std::size_t>(nktab[static_cast<std::size_t>(gj)])] /
                             T);
            psi_[ii][jj] = p;
        }
    }

    if (!solve(groupcount, fractions, compcount, components, false, nullptr, messages, nullptr)) return false;
    for (int j = 1; j <= compcount; ++j)
        mixgamma[static_cast<std::size_t>(j)] = gammaFromLn(lnGamma_[static_cast<std::size_t>(j)], true);
    // One undefined coefficient (a component without surface area, a
    // fraction that is not a number) makes the whole mixture no result.
    if (!allResults(mixgamma, compcount)) {
        clearResults();
        return false;
    }
    return true;
}

bool UnifacMixture::unifacaqueous(double temperature, const compoundrec& curcompound, double x,
                                  platform::MessageBoxes& messages) {
    mixfractions[2] = x;
    mixfractions[1] = 1.0 - x;
    if (curcompound.number == 0) {
        clearResults();
        return false;
    }

    // The two-component mixture: water, then the compound, whose groups are
    // taken one by one (not merged, not aliased).
    for (int r = 1; r <= kMaxAqueousGroups; ++r) clearCodeSlots(grouprows[static_cast<std::size_t>(r)]);
    mixcompcount = 2;
    mixcomponents[0] = 2;
    loadComponent(0, aqueousComponents_, 2, curcompound, nullptr);
    loadComponent(kSolventWater, aqueousComponents_, 1, curcompound, nullptr);
    const int n = std::clamp<int>(aqueousComponents_[2].groupcount, 0, kCodeSlots);
    const int G = n + 1;
    mixgroups[1] = grouprows[1].groups[1];
    grouprows[1].groups[1] = 1;
    for (int s = 1; s <= n; ++s) {
        mixgroups[static_cast<std::size_t>(s + 1)] = grouprows[2].groups[static_cast<std::size_t>(s)];
        grouprows[2].groups[static_cast<std::size_t>(s)] = static_cast<std::int16_t>(s + 1);
    }
    mixgroupcount = static_cast<std::int16_t>(G);

    const double T = temperature + kKelvinOffset;
    if (!(T >= kLowestTemperature)) {
        clearResults();
        return false;
    }
    for (int i = 1; i <= G; ++i) {
        const int g = mixgroups[static_cast<std::size_t>(i)];
        if (g < 0 || g >= kFragSlots) {
            clearResults();
            return false;
        }
    }
    for (int i = 1; i <= G; ++i)
        for (int j = 1; j <= G; ++j)
            psi_[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
                std::exp(-aqueousparam(tables_, mixgroups[static_cast<std::size_t>(i)],
                                       mixgroups[static_cast<std::size_t>(j)]) /
                         T);

    ExtraTerms extra;
    const std::string name = trimmedName(curcompound);
    if (!solve(G, mixfractions, 2, aqueousComponents_, true, &name, messages, &extra)) return false;

    // Chain-length correction, the same for both components.
    double K = 0.0;
    if (extra.chainCount > kChainFreeLength) {
        auto column = [&](int record) {
            return static_cast<double>(tables_.fragdata[static_cast<std::size_t>(record)].aqrow[kChainColumn]);
        };
        const double A = column(extra.hasAlcohol ? kChainWithAlcohol : extra.hasEster ? kChainWithEster : kChainPlain);
        const double w0 = column(kChainThreshold);
        const double p = column(kChainExponent);
        const double w = extra.chainCount;
        K = w - w0 > 0.0 ? A * std::pow(w - w0, p) : -A * std::pow(w0 - w, p);
    }

    // Group correction of the compound.
    float M = 0.0f;
    const float mw = aqueousComponents_[2].mw;
    const auto& consts = tables_.fragdata2;
    for (int s = 1; s <= n; ++s) {
        const int c = grouprows[2].counts[static_cast<std::size_t>(s)];
        const int g = mixgroups[static_cast<std::size_t>(s + 1)];
        if (g == kAcidGroup && c > 1 && mw < 120.0f)
            M += static_cast<float>(c) * consts[kAcidConstRecord].frag2consts[kAqconst];
        else if (c > 2 && mw > 95.0f)
            M += static_cast<float>(c) * consts[static_cast<std::size_t>(g)].frag2consts[kAqmulti];
        else if (g == kAlcoholGroup && c > 2)
            M += static_cast<float>(c) * consts[kAlcoholConstRecord].frag2consts[kAqconst];
    }

    mixgamma[1] = gammaFromLn(lnGamma_[1] + K, false);
    mixgamma[2] = gammaFromLn(lnGamma_[2] + K + M, false);
    if (!allResults(mixgamma, 2)) {
        clearResults();
        return false;
    }
    return true;
}

} // namespace tarven::unifac
