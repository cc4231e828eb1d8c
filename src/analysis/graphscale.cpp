/*
 * Finds the extremes of a graph's points, picks a tick spacing for a range and turns the extremes
 * into the factors that place values on the picture.
 */
#include "graphscale.h"

#include <algorithm>
#include <cmath>

namespace tarven::analysis {

GraphExtremes scalegraph(const GraphData& graph) {
    GraphExtremes e{1e20, -10000.22, 1e20, -10000.22};
    for (std::size_t i = 1; i <= 1000; ++i) {
        e.maxx = std::max<double>(e.maxx, graph.graphx[i]);
        e.minx = std::min<double>(e.minx, graph.graphx[i]);
        e.maxy = std::max<double>(e.maxy, graph.graphy[i]);
        e.miny = std::min<double>(e.miny, graph.graphy[i]);
    }
    const double yr = e.yrange();
    if (yr > 0 && e.miny / yr < 0.1) e.miny = 0;
    return e;
}

double tickstep(double range) {
    const double e = std::floor(std::log(range) / 2.30258);
    double step = std::pow(10.0, e) / 10;
    const double n = range / step;
    // For a range of 50 the first step is 1 and n is 50, so the step becomes 10: five steps.
    if (n > 32)
        step *= 10;
    else if (n > 16)
        step *= 4;
    else if (n > 6)
        step *= 2;
    else if (n < 4)
        step /= 2;
    return step;
}

GraphScale::GraphScale(const GraphExtremes& e, double width, double height)
    : width_(width), height_(height) {
    const double xr = e.xrange(), yr = e.yrange();
    scalewidth_ = xr / 0.8;
    // Negative because positions grow downwards: for y from 0 to 6 it is -10 and top_ is 8, so y =
    // 6 lands at 0.2 of the height.
    scaleheight_ = -yr / 0.6;
    left_ = -0.15 * scalewidth_;
    top_ = 0.2 * scaleheight_ + yr / 0.6 + e.miny;
}

} // namespace tarven::analysis
