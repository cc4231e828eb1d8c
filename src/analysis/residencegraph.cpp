#include "residencegraph.h"

#include "analysis/graphscale.h"
#include "core/numtext.h"

#include <algorithm>
#include <string>

namespace tarven::analysis {

void graphset(platform::Canvas& canvas, const GraphData& graph, int points, platform::EventPump& events) {
    const double W = canvas.width(), H = canvas.height();
    events.giveTurn();
    canvas.setFontSize(graphfontsize);
    canvas.setFontName(graphfont);
    const std::string xlabel(graph.graphxlabel.trimmed()), ylabel(graph.graphylabel.trimmed());
    canvas.text(0.15 * W, 0.2 * H - 300, ylabel + " vs. " + xlabel);
    canvas.text(0.3 * W, 10, std::string(graph.graphtitle.trimmed()));
    canvas.text(0.3 * W, 0.8 * H + 150, xlabel);

    events.giveTurn();
    const GraphExtremes e = scalegraph(graph);
    const double xr = e.xrange(), yr = e.yrange();
    // A range of zero has no scale: nothing to draw on.
    if (!(yr > 0) || !(xr > 0)) {
        canvas.clear();
        return;
    }
    const GraphScale s(e, W, H);
    canvas.setFillStyle(platform::FillStyle::Transparent); // outlines only
    canvas.box(s.x(e.minx), s.y(e.maxy), s.x(e.maxx), s.y(e.miny));

    constexpr int maxmarks = 2000;
    const double ystep = tickstep(yr);
    for (int n = 1; n <= maxmarks && n * ystep < e.maxy; ++n) {
        const double v = n * ystep;
        canvas.line(s.x(e.minx), s.y(v), s.x(e.minx + 0.02 * xr), s.y(v));
        canvas.text(s.x(e.minx - 0.1 * xr), s.y(v + 0.05 * yr), fmtnum(v));
    }
    const double xstep = tickstep(xr);
    for (int n = 1; n <= maxmarks && n * xstep < e.maxx; ++n) {
        const double v = n * xstep;
        canvas.line(s.x(v), s.y(e.miny), s.x(v), s.y(e.miny + 0.02 * yr));
        canvas.text(s.x(v), s.y(e.miny), fmtnum(v));
    }

    const double radius = s.xlength(0.01 * xr);
    const int last = std::clamp(points, 0, 1000);
    for (int i = 1; i <= last; ++i)
        canvas.circle(s.x(graph.graphx[i]), s.y(graph.graphy[i]), radius, platform::CircleParts::outline(pointcolor));
}

void testgraph(platform::Canvas& canvas, GraphData& graph, platform::Platform& platform) {
    graph.clearpoints(201, 1000);
    for (std::size_t i = 1; i <= 200; ++i) {
        const float v = 100 * platform.random.uniform();
        graph.graphx[i] = v;
        graph.graphy[i] = v;
    }
    graph.graphxlabel = "x values";
    graph.graphylabel = "y values";
    graph.graphtitle = "test example";
    graphset(canvas, graph, 200, platform.events);
}

} // namespace tarven::analysis
