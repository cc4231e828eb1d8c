// The scale of the residence-time graph: the extremes of its points, the
// spacing of its tick marks and the mapping of graph values to positions on
// the picture (in twips), which puts x = 0 at 15 % of the width, the
// minimum y at 80 % and the maximum y at 20 % of the height from the top.
#pragma once

#include "core/graphdata.h"

namespace tarven::analysis {

struct GraphExtremes {
    double minx = 0, maxx = 0, miny = 0, maxy = 0;
    double xrange() const { return maxx - minx; }
    double yrange() const { return maxy - miny; }
};

// The extremes over entries 1 to 1000; when the y range is above 0 and the
// minimum y is below a tenth of it, the minimum y becomes 0.
GraphExtremes scalegraph(const GraphData& graph);

// The distance between tick marks for a range g above 0: a power of ten
// (from Int(ln g / 2.30258)) divided by ten, then widened or narrowed so
// that the range holds from about 4 to 16 steps.
double tickstep(double range);

// Graph values to twips on a picture of the given width and height.
class GraphScale {
public:
    GraphScale(const GraphExtremes& e, double width, double height);
    double x(double v) const { return (v - left_) / scalewidth_ * width_; }
    double y(double v) const { return (v - top_) / scaleheight_ * height_; }
    // A length along the x axis.
    double xlength(double v) const { return v / scalewidth_ * width_; }

private:
    double width_, height_;
    double scalewidth_, scaleheight_, left_, top_;
};

} // namespace tarven::analysis
