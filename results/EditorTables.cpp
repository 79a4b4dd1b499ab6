/*
 * Moves a frame's numbers between the model and the editor's text tables. The Fill functions size
 * a table and write its headings and values; the Read functions take their counts from the model,
 * so a table must have been filled for the same numbers of axes and storeys. Row 0 and column 0
 * hold headings, so the cells of values count from 1 as the model's arrays do.
 */
#include "results/EditorTables.h"

#include "numeric/Extended.h"
#include "numeric/NumberText.h"

namespace kestrum {

namespace {

std::string Between(int from) {
    return FormatInteger(from) + " to " + FormatInteger(from + 1);
}

// FirstUnreadableCell uses this same conversion, so a cell it finds readable can also be read into
// the model; text that cannot be converted throws KestrumError.
double ParseStored(const std::string& text) {
    return StoreDouble(ParseNumber(text));
}

} // namespace

void FillSpanTables(const FrameModel& model, TextTable& spans, TextTable& heights) {
    // A frame of 4 axes has 3 spans, which with the heading take 4 rows.
    spans.SetRowCount(model.AxisCount);
    heights.SetRowCount(model.StoreyCount + 1);
    for (TextTable* table : {&spans, &heights}) {
        table->SetColCount(2);
        table->SetCell(0, 0, "between");
        table->SetCell(1, 0, "Value (m)");
    }
    for (int j = 1; j <= model.AxisCount - 1; ++j) {
        spans.SetCell(0, j, Between(j));
        spans.SetCell(1, j, FormatNumber(model.SpanLength[j]));
    }
    for (int k = 1; k <= model.StoreyCount; ++k) {
        heights.SetCell(0, k, Between(k));
        heights.SetCell(1, k, FormatNumber(model.StoreyHeight[k]));
    }
}

void ReadSpanTables(const TextTable& spans, const TextTable& heights, FrameModel& model) {
    // Parsing goes into copies, assigned once all cells have been read, so that a cell that throws
    // leaves the model as it was.
    EntryArray lengths = model.SpanLength;
    EntryArray storeyHeights = model.StoreyHeight;
    for (int j = 1; j <= model.AxisCount - 1; ++j)
        lengths[j] = ParseStored(spans.Cell(1, j));
    for (int k = 1; k <= model.StoreyCount; ++k)
        storeyHeights[k] = ParseStored(heights.Cell(1, k));
    model.SpanLength = lengths;
    model.StoreyHeight = storeyHeights;
}

void FillLoadTable(const FrameModel& model, TextTable& loads) {
    loads.SetColCount(model.AxisCount);
    loads.SetRowCount(model.StoreyCount + 1);
    for (int k = 1; k <= model.StoreyCount; ++k)
        loads.SetCell(0, k, FormatInteger(k));
    for (int j = 1; j <= model.AxisCount - 1; ++j)
        loads.SetCell(j, 0, Between(j));
    for (int j = 1; j <= model.AxisCount - 1; ++j)
        for (int k = 1; k <= model.StoreyCount; ++k)
            loads.SetCell(j, k, FormatNumber(model.BeamLoad[j][k]));
}

std::vector<std::string> LoadTargets(const FrameModel& model) {
    std::vector<std::string> targets{"All"};
    for (int k = 1; k <= model.StoreyCount; ++k)
        targets.push_back("Row = " + FormatInteger(k));
    return targets;
}

// target is a position in the list from LoadTargets: 0 fills the whole table, 2 the row of storey
// 2. The value is parsed anew for each cell, so a text that cannot be parsed throws at the first
// one, before any cell has changed.
void SetLoadCells(TextTable& loads, int target, const std::string& value) {
    for (int c = 1; c < loads.ColCount(); ++c) {
        if (target == 0) {
            for (int r = 1; r < loads.RowCount(); ++r)
                loads.SetCell(c, r, FormatNumber(ParseNumber(value)));
        } else {
            loads.SetCell(c, target, FormatNumber(ParseNumber(value)));
        }
    }
}

void ReadLoadTable(const TextTable& loads, FrameModel& model) {
    MemberArray beamLoads = model.BeamLoad;
    for (int j = 1; j <= model.AxisCount - 1; ++j)
        for (int k = 1; k <= model.StoreyCount; ++k)
            beamLoads[j][k] = ParseStored(loads.Cell(j, k));
    model.BeamLoad = beamLoads;
}

void FillLateralLoadTable(const FrameModel& model, TextTable& loads) {
    loads.SetColCount(2);
    loads.SetRowCount(model.StoreyCount + 1);
    loads.SetCell(0, 0, "Level");
    loads.SetCell(1, 0, "F (kg)");
    for (int k = 1; k <= model.StoreyCount; ++k) {
        loads.SetCell(0, k, FormatInteger(k));
        loads.SetCell(1, k, FormatNumber(model.LateralLoad[k]));
    }
}

void ReadLateralLoadTable(const TextTable& loads, FrameModel& model) {
    EntryArray forces = model.LateralLoad;
    for (int k = 1; k <= model.StoreyCount; ++k)
        forces[k] = ParseStored(loads.Cell(1, k));
    model.LateralLoad = forces;
}

// Goes down one column after another and stops at the first failure; the parsed value is dropped,
// as only the exception matters here.
std::optional<UnreadableCell> FirstUnreadableCell(const TextTable& values) {
    for (int col = 1; col < values.ColCount(); ++col) {
        for (int row = 1; row < values.RowCount(); ++row) {
            try {
                ParseStored(values.Cell(col, row));
            } catch (const KestrumError& error) {
                return UnreadableCell{col, row, error.what()};
            }
        }
    }
    return std::nullopt;
}

} // namespace kestrum
