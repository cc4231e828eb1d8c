// The plume spreads worked straight from the coefficient rows of
// data/src/dispersion_coefficients.tsv, class by class and range by range as
// published, without the program's merged records: sigma-y = 465.11628
// tan(0.017453293 (c - d ln x)) m and sigma-z = a x^b m at x km in the range
// from_km <= x < to_km of the class, 5000 m where a is 5000 and never above
// 5000 m. Tests compare the program's spreads with these.
#pragma once

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarven::testing {

class PublishedSpread {
public:
    explicit PublishedSpread(const std::string& path) {
        std::ifstream in(path);
        if (!in) throw std::runtime_error("cannot read " + path);
        std::string line;
        bool header = false;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            if (!header) {
                header = true;
                continue;
            }
            std::vector<std::string> f;
            std::stringstream s(line);
            for (std::string field; std::getline(s, field, '\t');) f.push_back(field);
            const int k = f.at(1).at(0) - 'A' + 1;
            if (f.at(0) == "sigma_y") {
                c_[k] = std::stod(f.at(4));
                d_[k] = std::stod(f.at(5));
            } else {
                Range r;
                r.from = std::stod(f.at(2));
                r.to = f.at(3).empty() ? INFINITY : std::stod(f.at(3));
                r.a = std::stod(f.at(4));
                r.b = f.at(5).empty() ? 0 : std::stod(f.at(5));
                z_[k].push_back(r);
            }
        }
    }

    // Classes 1 to 6 (A to F), x in metres.
    double sigmay(double x, int cls) const {
        const double km = x / 1000;
        return 465.11628 * std::tan(0.017453293 * (c_.at(cls) - d_.at(cls) * std::log(km))) * km;
    }
    double sigmaz(double x, int cls) const {
        const double km = x / 1000;
        for (const Range& r : z_.at(cls))
            if (r.from <= km && km < r.to) return r.a == 5000 ? 5000 : std::min(5000.0, r.a * std::pow(km, r.b));
        throw std::runtime_error("no published range holds the distance");
    }

private:
    struct Range {
        double from, to, a, b;
    };
    std::map<int, double> c_, d_;
    std::map<int, std::vector<Range>> z_;
};

} // namespace tarven::testing
