#pragma once

#include "model/ElasticSections.h"
#include "model/FrameModel.h"
#include "model/LoadCases.h"
#include "model/TextTable.h"

#include <QByteArray>
#include <QDate>
#include <span>
#include <string>

class QPagedPaintDevice;

namespace kestrum {

// The frame's report on A4 pages: a title block, its inputs (counts, spans, storey heights,
// loads), the frame preview, the approximate results table as the results window shows it, the
// elastic check with the frame's own sections and the moment diagram, on portrait or landscape
// pages of its own at a size that can be read, and, for a frame with lateral forces, a section
// on them (LateralPages), and, for a frame with imposed loads or lateral forces, a section on the
// load combinations (CombinationPages); tables too long or too wide go on over pages with
// their headings repeated. Every page has a footer with the program's name and
// version, the date and its page number. frameFile is the frame file's name as the title block
// shows it, empty for a frame never saved.
void RenderFrameReport(const FrameModel& model, const ElasticSections& sections,
                       std::span<const LoadCombination> combinations, LateralMethod method,
                       const TextTable& results, const std::string& frameFile, const QDate& date,
                       QPagedPaintDevice& device);

// The same pages as a PDF document.
QByteArray FrameReportPdf(const FrameModel& model, const ElasticSections& sections,
                          std::span<const LoadCombination> combinations, LateralMethod method,
                          const TextTable& results, const std::string& frameFile,
                          const QDate& date);

} // namespace kestrum
