#include "residencegraph.h"

#include "analysis/graphscale.h"
#include "core/numtext.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tarven::analysis {

namespace {

// Twips kept between a text and the edge, frame or text beside it.
constexpr double kGap = 45;
// A text that does not fit at the graph's font size is written smaller,
// down to this size.
constexpr double kSmallestFont = 6;

// The largest font size from `size` down in whole points to the smallest
// at which `fits` holds (the smallest when none does); the canvas is left at
// it.
template <class Fits>
void fitfont(platform::Canvas& canvas, double size, Fits fits) {
    for (;; size -= 1) {
        canvas.setFontSize(size);
        if (fits() || size - 1 < kSmallestFont) return;
    }
}

double widest(const platform::Canvas& canvas, const std::vector<std::string>& texts) {
    double w = 0;
    for (const std::string& t : texts) w = std::max(w, canvas.textWidth(t));
    return w;
}

// A line of text at (x, y), moved left as far as it must to end inside the
// picture and written smaller when the picture is narrower than it.
void fittedtext(platform::Canvas& canvas, double x, double y, const std::string& text) {
    const double W = canvas.width();
    fitfont(canvas, graphfontsize, [&] { return canvas.textWidth(text) <= W - 2 * kGap; });
    canvas.text(std::max(0.0, std::min(x, W - kGap - canvas.textWidth(text))), y, text);
}

// Every how many tick marks a number is written, so that numbers `pitch`
// twips apart along the axis, each `extent` long, stand apart.
int labelevery(double pitch, double extent) {
    if (!(pitch > 0)) return 1;
    return std::max(1, static_cast<int>(std::ceil((extent + kGap) / pitch)));
}

} // namespace

void graphset(platform::Canvas& canvas, const GraphData& graph, int points, platform::EventPump& events) {
    const double W = canvas.width(), H = canvas.height();
    events.giveTurn();
    canvas.setFontName(graphfont);
    const std::string xlabel(graph.graphxlabel.trimmed()), ylabel(graph.graphylabel.trimmed());
    fittedtext(canvas, 0.15 * W, 0.2 * H - 300, ylabel + " vs. " + xlabel);
    fittedtext(canvas, 0.3 * W, 10, std::string(graph.graphtitle.trimmed()));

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

    // The marks and their numbers. The y numbers end left of the frame; the
    // x numbers stand centred under their marks, above the x label. The
    // numbers are written smaller when the margin or the room under the
    // frame is narrow for them. A number is written on every k-th mark, k the
    // smallest that keeps the numbers apart, and left out where it would pass
    // the picture's edge or the frame's left side.
    constexpr int maxmarks = 2000;
    const double ystep = tickstep(yr), xstep = tickstep(xr);
    std::vector<double> yticks, xticks;
    for (int n = 1; n <= maxmarks && n * ystep < e.maxy; ++n) yticks.push_back(n * ystep);
    for (int n = 1; n <= maxmarks && n * xstep < e.maxx; ++n) xticks.push_back(n * xstep);
    std::vector<std::string> ynumbers, xnumbers;
    for (double v : yticks) ynumbers.push_back(fmtnum(v));
    for (double v : xticks) xnumbers.push_back(fmtnum(v));
    const double frameleft = s.x(e.minx);
    canvas.setFontSize(graphfontsize);
    const double labelheight = canvas.textHeight(xlabel);
    const double below = H - s.y(e.miny); // the room under the frame
    fitfont(canvas, graphfontsize, [&] {
        return widest(canvas, ynumbers) <= frameleft - 2 * kGap &&
               kGap + canvas.textHeight("0") + labelheight <= below;
    });
    const double numberheight = canvas.textHeight("0");
    const double xwidest = widest(canvas, xnumbers);

    const int yevery = labelevery(std::abs(s.y(0) - s.y(ystep)), numberheight);
    for (std::size_t i = 0; i < yticks.size(); ++i) {
        const double v = yticks[i];
        canvas.line(frameleft, s.y(v), s.x(e.minx + 0.02 * xr), s.y(v));
        // A mark below the frame keeps its number out of the x numbers' row.
        if ((i + 1) % static_cast<std::size_t>(yevery) != 0 || v < e.miny) continue;
        const double w = canvas.textWidth(ynumbers[i]);
        canvas.text(std::max(0.0, frameleft - kGap - w), s.y(v) - numberheight / 2, ynumbers[i]);
    }
    const int xevery = labelevery(s.xlength(xstep), xwidest);
    for (std::size_t i = 0; i < xticks.size(); ++i) {
        const double v = xticks[i];
        canvas.line(s.x(v), s.y(e.miny), s.x(v), s.y(e.miny + 0.02 * yr));
        if ((i + 1) % static_cast<std::size_t>(xevery) != 0) continue;
        const double w = canvas.textWidth(xnumbers[i]);
        const double left = s.x(v) - w / 2;
        if (left < frameleft || left + w > W) continue;
        canvas.text(left, s.y(e.miny) + kGap, xnumbers[i]);
    }

    // The x label under the numbers.
    fittedtext(canvas, 0.3 * W,
               std::min(std::max(0.8 * H + 150, s.y(e.miny) + kGap + numberheight), H - labelheight), xlabel);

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
