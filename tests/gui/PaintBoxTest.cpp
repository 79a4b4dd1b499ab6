#include "widgets/PaintBox.h"

#include "model/FrameModel.h"
#include "preview/DrawPreview.h"
#include "support/TestFrames.h"

#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTest>
#include <stdexcept>

using namespace kestrum;

namespace {

constexpr QRgb Black = 0xFF000000, White = 0xFFFFFFFF;

bool yellowish(QRgb c) {
    return qRed(c) > 128 && qGreen(c) > 128 && qBlue(c) < 64;
}

// The start-up frame, set directly so that it does not depend on number parsing.
FrameModel startupFrame() {
    return FrameOf({4, 4, 4}, {3, 3, 3, 3, 3});
}

// A 542 x 424 paint box with the main window's font, drawing model the way the main window does.
struct PreviewBox {
    PaintBox box;
    FrameModel model;

    explicit PreviewBox(const FrameModel& m) : model(m) {
        box.setFont(QFont("MS Sans Serif", 8));
        box.resize(box.sizeHint());
        QObject::connect(&box, &PaintBox::paint, &box,
                         [this] { DrawPreview(model, box.canvas(), box.width(), box.height()); });
    }

    QImage grab() { return box.grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

} // namespace

class PaintBoxTest : public QObject {
    Q_OBJECT

private slots:
    void lineLeavesOutItsEndPoint_data();
    void lineLeavesOutItsEndPoint();
    void rectangleFillsUpToItsFarCorner();
    void textSitsOnTheBrushColour();
    void fontSizeIsThePointSizeAskedFor();
    void startupFrameOutlineAppearsFromTheSecondPaint();
    void linesFarBeyondTheEdgesAreCutOff();
    void textAtTheCoordinateLimitCoversNothingVisible();
    void failingHandlerLeavesTheBackground();
    void canvasOnlyDuringPaint();
};

void PaintBoxTest::lineLeavesOutItsEndPoint_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("right") << QPoint(5, 5) << QPoint(15, 5);
    QTest::newRow("left") << QPoint(15, 5) << QPoint(5, 5);
    QTest::newRow("down") << QPoint(5, 5) << QPoint(5, 15);
    QTest::newRow("up") << QPoint(5, 15) << QPoint(5, 5);
    QTest::newRow("down right") << QPoint(5, 5) << QPoint(10, 10);
    QTest::newRow("down left") << QPoint(10, 5) << QPoint(5, 10);
    QTest::newRow("up right") << QPoint(5, 10) << QPoint(10, 5);
    QTest::newRow("up left") << QPoint(10, 10) << QPoint(5, 5);
    QTest::newRow("one pixel") << QPoint(5, 5) << QPoint(6, 5);
    QTest::newRow("no length") << QPoint(5, 5) << QPoint(5, 5);
}

// Horizontal, vertical and diagonal lines cover exactly the pixels from the start up to one
// step before the end, whichever way they run.
void PaintBoxTest::lineLeavesOutItsEndPoint() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        CanvasState state;
        PainterCanvas canvas(painter, state);
        canvas.SetPenColor(ColorWhite);
        canvas.MoveTo(from.x(), from.y());
        canvas.LineTo(to.x(), to.y());
    }
    const QPoint d = to - from;
    const int n = std::max(std::abs(d.x()), std::abs(d.y()));
    QSet<QPoint> expected;
    for (int t = 0; t < n; ++t)
        expected.insert(from + d * t / n);
    QSet<QPoint> drawn;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (image.pixel(x, y) == White)
                drawn.insert(QPoint(x, y));
    QCOMPARE(drawn, expected);
}

void PaintBoxTest::rectangleFillsUpToItsFarCorner() {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        CanvasState state;
        PainterCanvas canvas(painter, state);
        canvas.SetPenColor(0x00FF00);
        canvas.SetBrushColor(0xFF0000);
        canvas.Rectangle(2, 3, 10, 8);
    }
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= 2 && x < 10 && y >= 3 && y < 8;
            const bool edge = inside && (x == 2 || x == 9 || y == 3 || y == 7);
            const QRgb expected = !inside ? Black : edge ? 0xFF00FF00 : 0xFFFF0000;
            QVERIFY2(image.pixel(x, y) == expected, qPrintable(QString("at %1,%2").arg(x).arg(y)));
        }
    }
}

void PaintBoxTest::textSitsOnTheBrushColour() {
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::black);
    QRect box;
    {
        QPainter painter(&image);
        CanvasState state;
        state.font = QFont("MS Sans Serif", 8);
        PainterCanvas canvas(painter, state);
        canvas.SetFontColor(ColorYellow);
        canvas.SetBrushColor(0x0000FF);
        canvas.TextOut(10, 8, "B");
        const QFontMetrics metrics(state.font, &image);
        box = QRect(10, 8, metrics.horizontalAdvance("B"), metrics.height());
    }
    QCOMPARE(image.pixel(box.topLeft()), 0xFF0000FFu);
    bool glyph = false;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            const QRgb c = image.pixel(x, y);
            if (!box.contains(x, y))
                QVERIFY2(c == Black, qPrintable(QString("at %1,%2").arg(x).arg(y)));
            glyph = glyph || yellowish(c);
        }
    }
    QVERIFY(glyph);
}

void PaintBoxTest::fontSizeIsThePointSizeAskedFor() {
    QImage image(4, 4, QImage::Format_RGB32);
    QPainter painter(&image);
    CanvasState state;
    state.font = QFont("MS Sans Serif", 8);
    QCOMPARE(PainterCanvas(painter, state).FontSize(), 8);
}

void PaintBoxTest::startupFrameOutlineAppearsFromTheSecondPaint() {
    PreviewBox preview(startupFrame());
    QCOMPARE(preview.box.size(), QSize(542, 424));

    const QImage first = preview.grab();
    QCOMPARE(first.size(), QSize(542, 424));
    for (QPoint corner : {QPoint(0, 0), QPoint(541, 0), QPoint(0, 423), QPoint(541, 423)})
        QCOMPARE(first.pixel(corner), Black);
    QCOMPARE(first.pixel(300, 60), Black);  // inside a bay
    QCOMPARE(first.pixel(43, 200), White);  // first column line
    QCOMPARE(first.pixel(520, 34), White);  // top of the last column line
    QCOMPARE(first.pixel(300, 109), White); // beam of storey 2
    QCOMPARE(first.pixel(519, 334), White); // last pixel of the lowest beam
    QCOMPARE(first.pixel(521, 334), Black); // nothing beyond the last column line
    QCOMPARE(first.pixel(52, 407), White);  // bar of the first support mark...
    QCOMPARE(first.pixel(53, 407), Black);  // ...without its end point
    QCOMPARE(first.pixel(39, 411), White);  // first hatch...
    QCOMPARE(first.pixel(38, 412), Black);  // ...without its end point
    QCOMPARE(first.pixel(43, 410), Black);  // the column stops at its foot
    bool label = false;                     // column number 1 near (39, 17)
    for (int y = 17; y < 35; ++y)
        for (int x = 39; x < 48; ++x)
            label = label || yellowish(first.pixel(x, y));
    QVERIFY(label);

    const QImage second = preview.grab();
    for (QPoint corner : {QPoint(0, 0), QPoint(541, 0), QPoint(0, 423), QPoint(541, 423)})
        QCOMPARE(second.pixel(corner), White);
    QCOMPARE(second.pixel(1, 1), Black);
}

void PaintBoxTest::linesFarBeyondTheEdgesAreCutOff() {
    // Spans that nearly cancel put two column lines about 2^31 pixels away on either side, with
    // their numbers and support marks.
    FrameModel m = startupFrame();
    m.SpanLength[1] = m.SpanLength[2] = 1.0;
    m.SpanLength[3] = -(2.0 - 0x1p-22);
    PreviewBox preview(m);
    const QImage image = preview.grab();
    QCOMPARE(image.pixel(43, 200), White);
    QCOMPARE(image.pixel(520, 200), White);
    QCOMPARE(image.pixel(300, 200), Black);
    QCOMPARE(image.pixel(300, 34), White); // the beams still run from the first to the last
}

// A column line put at the largest 32-bit position: its number's background must not spill
// over the visible numbers.
void PaintBoxTest::textAtTheCoordinateLimitCoversNothingVisible() {
    FrameModel m = startupFrame();
    m.AxisCount = 3;
    m.SpanLength[1] = 1.0;
    m.SpanLength[2] = -(1.0 - 477.0 / (2147483647.0 - 43.0));
    PreviewBox preview(m);
    const QImage image = preview.grab();
    bool numberOneShows = false;
    for (int y = 17; y < 30; ++y)
        for (int x = 39; x < 46; ++x)
            numberOneShows = numberOneShows || image.pixel(x, y) == qRgb(255, 255, 0);
    QVERIFY(numberOneShows);
}

void PaintBoxTest::failingHandlerLeavesTheBackground() {
    FrameModel m = startupFrame();
    m.SpanLength.fill(0.0);
    PreviewBox preview(m);
    QTest::ignoreMessage(QtWarningMsg,
                         "PaintBox: paint handler failed: Invalid floating point operation");
    const QImage image = preview.grab();
    for (int y = 1; y < 423; y += 7)
        for (int x = 1; x < 541; x += 7)
            QCOMPARE(image.pixel(x, y), Black);
}

void PaintBoxTest::canvasOnlyDuringPaint() {
    PaintBox box;
    QVERIFY_THROWS_EXCEPTION(std::logic_error, box.canvas());
}

QTEST_MAIN(PaintBoxTest)
#include "PaintBoxTest.moc"
