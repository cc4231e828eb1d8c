// The optimization report of the optimization window's "View": its
// variables with their ticks, the prediction and measurement of every
// target row, the objective form and the results line.
#pragma once

#include "analysis/optimizer.h"
#include "core/report.h"

#include <string>

namespace tarven::analysis {

// Writes the report from the window's texts and the stored results (no
// calculation runs). `date` is mm-dd-yyyy.
void optimizationreport(const OptimizeForm& form, const Project& project, const Calc& calc, Report& report,
                        const std::string& date);

} // namespace tarven::analysis
