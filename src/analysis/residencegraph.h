// The residence-time graph of the dispersion window, drawn on a canvas: a
// frame around the points, tick marks with their numbers, the title and the
// axis labels, and one small circle per point. Its scale is its own
// (graphscale.h); positions reach the canvas in twips.
#pragma once

#include "core/graphdata.h"
#include "platform/canvas.h"
#include "platform/platform.h"

namespace tarven::analysis {

// The family and size the graph writes in.
inline constexpr const char* graphfont = "DejaVu Serif";
inline constexpr double graphfontsize = 12;
// The colour of the points.
inline constexpr platform::Color pointcolor = platform::rgb(100, 100, 10);

// Draws the graph of entries 1 to `points` (at most 1000) over what the
// canvas shows. The scale takes entries 1 to 1000. With all y values equal,
// or all x values, the canvas is cleared and nothing more is drawn. The
// interface gets a turn before the texts and before the points. Every text
// stays inside the picture and apart from the others: a title or label
// wider than the picture is written smaller, tick numbers that would touch
// are written on every second (third, ...) mark only.
void graphset(platform::Canvas& canvas, const GraphData& graph, int points, platform::EventPump& events);

// "Test graph": 200 random points on the diagonal from 0 to 100 (entries
// 201 to 1000 cleared), labelled "x values" and "y values", titled "test
// example", drawn over what the canvas shows.
void testgraph(platform::Canvas& canvas, GraphData& graph, platform::Platform& platform);

} // namespace tarven::analysis
