#include "report/DiagramPages.h"

#include "diagrams/DrawDiagram.h"
#include "report/VectorCanvas.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kestrum {

namespace {

// Canvas pixels per point: fine enough for the drawing's whole-pixel text placing.
constexpr double Density = 4;
constexpr int ValuePoints = 7;
constexpr double LineWidth = 0.5;
// The smallest span or storey on paper, in points, at which the values beside it can be read.
constexpr double ReadableBay = 72;
// Room the drawing keeps beside the frame for values and storey numbers, and above and below
// it for values, column numbers and the legend, in points; ample, since it only adds paper.
constexpr double SideRoom = 80, EndRoom = 130;
// What a part repeats of its neighbours, so that a value cut at the edge is whole on one of them.
constexpr double Overlap = 24;
// The most pages a diagram takes; one that would take more is drawn smaller.
constexpr double MaxParts = 40;
// The page's heading above the drawing: the gap before it and three lines, as many as a part's
// heading with the column lines and storeys it shows takes on a page turned upright.
constexpr double HeadingRoom = 8 + 3 * HeadingLine;

QFont canvasFont() {
    return ReportFont(int(ValuePoints * Density));
}

struct FrameSize {
    double width = 0, height = 0, smallestBay = HUGE_VAL; // metres
};

FrameSize sizeOf(const FrameModel& m) {
    FrameSize size;
    for (int j = 1; j < m.AxisCount; ++j) {
        size.width += m.SpanLength[j];
        size.smallestBay = std::min(size.smallestBay, m.SpanLength[j]);
    }
    for (int k = 1; k <= m.StoreyCount; ++k) {
        size.height += m.StoreyHeight[k];
        size.smallestBay = std::min(size.smallestBay, m.StoreyHeight[k]);
    }
    return size;
}

// The drawing's room on a page turned one way, in points.
QSizeF roomOn(QPageLayout::Orientation orientation) {
    const PageArea area = A4(orientation);
    return {area.ContentWidth(), area.ContentBottom() - MarginTop - HeadingRoom};
}

struct Drawing {
    const FrameModel& model;
    const std::vector<MemberDiagram>& diagrams;
    DiagramQuantity quantity;
    const ElasticSections& sections; // stated in the legend
    const std::vector<std::string>& caseLines;

    // Where the drawing width x height points large places the frame, in canvas pixels.
    DiagramScale Measure(QSizeF size) const {
        VectorCanvas canvas(nullptr, canvasFont(), LineWidth * Density, {});
        return DrawDiagram(model, diagrams, quantity, sections, canvas, int(size.width() * Density),
                           int(size.height() * Density), caseLines);
    }

    // The part of the drawing width x height points large that lies in part, at the painter's
    // origin.
    void DrawPart(QPainter& painter, QSizeF size, const QRectF& part) const {
        const QRectF shown(part.topLeft() * Density, part.size() * Density);
        painter.scale(1 / Density, 1 / Density);
        painter.translate(-shown.topLeft());
        painter.setClipRect(shown);
        painter.setRenderHint(QPainter::Antialiasing);
        VectorCanvas canvas(&painter, canvasFont(), LineWidth * Density, shown);
        DrawDiagram(model, diagrams, quantity, sections, canvas, int(size.width() * Density),
                    int(size.height() * Density), caseLines);
    }
};

QString range(const char* one, const char* many, const std::vector<int>& numbers) {
    if (numbers.size() == 1)
        return QString("%1 %2").arg(one).arg(numbers.front());
    return QString("%1 %2 to %3").arg(many).arg(numbers.front()).arg(numbers.back());
}

// The column lines and storeys (by their beams) a part shows.
QString shownIn(const QRectF& part, const FrameModel& m, const DiagramScale& scale) {
    const QRectF shown(part.topLeft() * Density, part.size() * Density);
    std::vector<int> lines, storeys;
    double x = 0;
    for (int i = 1; i <= m.AxisCount; ++i) {
        const double px = scale.origin.x + x * scale.pixelsPerMetre;
        if (shown.left() <= px && px <= shown.right())
            lines.push_back(i);
        if (i < m.AxisCount)
            x += m.SpanLength[i];
    }
    double y = 0;
    for (int k = m.StoreyCount; k >= 1; --k) {
        y += m.StoreyHeight[k];
        const double py = scale.origin.y - y * scale.pixelsPerMetre;
        if (shown.top() <= py && py <= shown.bottom())
            storeys.insert(storeys.begin(), k);
    }
    if (lines.empty() || storeys.empty())
        return {};
    return ": " + range("column line", "column lines", lines) + ", " +
           range("storey", "storeys", storeys);
}

// In double, since a drawing too large to print may be too large for an int.
double partsAlong(double length, double room) {
    return std::max(1.0, std::ceil((length - Overlap) / (room - Overlap)));
}

} // namespace

void DiagramPages(ReportPages& pages, const FrameModel& model, const ElasticSections& sections,
                  const std::vector<MemberDiagram>& diagrams, DiagramQuantity quantity,
                  const QString& title, const std::vector<std::string>& caseLines) {
    const Drawing drawing{model, diagrams, quantity, sections, caseLines};
    const FrameSize frame = sizeOf(model);
    constexpr auto Portrait = QPageLayout::Portrait, Landscape = QPageLayout::Landscape;

    // On one page, the way round that draws the frame largest, if that can be read.
    double largest = 0;
    QPageLayout::Orientation best = Portrait;
    for (auto orientation : {Portrait, Landscape}) {
        const double pointsPerMetre = drawing.Measure(roomOn(orientation)).pixelsPerMetre / Density;
        if (pointsPerMetre > largest) {
            largest = pointsPerMetre;
            best = orientation;
        }
    }
    // A frame too large for doubles cannot be cut into parts.
    if (largest * frame.smallestBay >= ReadableBay || !std::isfinite(frame.width + frame.height)) {
        pages.NewPage(best);
        pages.Heading(title);
        const QSizeF size = roomOn(best);
        pages.Picture(size.width(), size.height(), [&](QPainter& painter) {
            drawing.DrawPart(painter, size, QRectF(QPointF(0, 0), size));
        });
        return;
    }

    // Else at the readable size, in parts on the pages that take fewest; smaller where that
    // would take too many, as for long spans over a very low storey.
    const auto sizeAt = [&](double pointsPerMetre) {
        const double reach = OuterShare * frame.smallestBay;
        return QSizeF((frame.width + 2 * reach) * pointsPerMetre + 2 * SideRoom,
                      (frame.height + reach) * pointsPerMetre + EndRoom);
    };
    const auto partCount = [&](QSizeF size, QPageLayout::Orientation orientation) {
        const QSizeF room = roomOn(orientation);
        return partsAlong(size.width(), room.width()) * partsAlong(size.height(), room.height());
    };
    QSizeF size;
    QPageLayout::Orientation orientation;
    for (double pointsPerMetre = ReadableBay / frame.smallestBay;; pointsPerMetre *= 0.8) {
        size = sizeAt(pointsPerMetre);
        orientation = partCount(size, Portrait) < partCount(size, Landscape) ? Portrait : Landscape;
        if (partCount(size, orientation) <= MaxParts)
            break;
    }
    const QSizeF room = roomOn(orientation);
    const int across = int(partsAlong(size.width(), room.width()));
    const int down = int(partsAlong(size.height(), room.height()));
    const DiagramScale scale = drawing.Measure(size);
    for (int row = 0; row < down; ++row)
        for (int column = 0; column < across; ++column) {
            const QRectF part(
                QPointF(column * (room.width() - Overlap), row * (room.height() - Overlap)), room);
            pages.NewPage(orientation);
            pages.Heading(
                title +
                QString(", part %1 of %2").arg(row * across + column + 1).arg(across * down) +
                shownIn(part, model, scale));
            pages.Picture(room.width(), room.height(),
                          [&](QPainter& painter) { drawing.DrawPart(painter, size, part); });
        }
}

} // namespace kestrum
