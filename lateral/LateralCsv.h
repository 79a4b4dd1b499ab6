#pragma once

// A quick lateral method's results, the elastic ones beside them and their ratios as
// comma-separated text: a heading line, then per storey from the top a line per beam, then per
// column line. Each quantity has a pair of columns, the method's and the elastic value, named by
// method, quantity and unit ("portal_m_top_kgm", "elastic_m_top_kgm"); a beam's line leaves the
// columns' fields empty and the other way round. Then the ratios: "ratio_m" of the moment compared
// at "m_end" (left, right, top or bottom), "ratio_v" and "ratio_n" of a column's shear and axial
// force, empty where there is none. Numbers are the shortest text that reads back to the double;
// member names are quoted as in every CSV of the program (AppendCsvField).

#include "elastic/ElasticResults.h"
#include "lateral/LateralComparison.h"
#include "lateral/LateralMethods.h"
#include "lateral/LateralResults.h"

#include <string>

namespace kestrum {

std::string LateralCsv(LateralMethod method, const LateralResults& quick,
                       const ElasticResults& elastic, const LateralComparison& comparison);

} // namespace kestrum
