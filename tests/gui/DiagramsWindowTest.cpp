// The diagrams window, opened from the results window as a user would.

#include "diagrams/CombinationDiagrams.h"
#include "diagrams/DiagramLegend.h"
#include "diagrams/DrawDiagram.h"
#include "gui/FileDialogs.h"
#include "gui/GuiTestSupport.h"
#include "support/TestFrames.h"
#include "ui/UDiagrams.h"
#include "widgets/PainterCanvas.h"
#include "widgets/SaveFileDialog.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QXmlStreamReader>

using namespace kestrum;

// One object runs every test function, so box and diagramPaints carry over from one test to the
// next, and a test that reads box has to point it at its own window first. Some tests reach the
// window through withResults and openDiagrams; the others build a TfrmDiagrams on the stack, which
// lets them give it a frame, sections and combinations of their own.
class DiagramsWindowTest : public QObject, private MainWindowFixture {
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each test function, so the tests that build
    // their own TfrmDiagrams also run between showWindows and closeWindows.
    void init() { showWindows(); }
    void cleanup() { closeWindows(); }

    void opensFromTheResultsWindowFollowsItsSizeAndClosesWithIt();
    void exportsWhatItShows();
    void aFrameThatCannotBeDrawnIsReportedAndNotShown();
    void zoomKeepsThePointInViewAndTheCommandsShowTheirShortcuts();
    void exportsPngAtTheResolutionChosen();
    void computesOnceForEachChoiceNotInEveryPaint();
    void drawsTheElasticDiagramsWithTheSectionsGiven();
    void drawsTheLateralCaseWithTheMethodChosen();
    void computesTheLateralCaseOnChoosingItNotInEveryPaint();
    void drawsACombinationAndTheEnvelopeOnChoosingThem();
    void computesACombinationOnChoosingItNotInEveryPaint();

private:
    // Runs action with the results window of the current model open, then closes it.
    void withResults(const std::function<void(TfrmAnalys*)>& action) {
        // A failing QVERIFY returns only from the function or lambda it stands in. One that fails
        // inside action still lets the window close, while one that fails before action leaves
        // acted false, which the check after the click turns into a failure here.
        bool acted = false;
        // The watcher has to exist before the click, because acted is read straight after it: the
        // click returns once the modal window has come and gone.
        const WhenModal<TfrmAnalys> results([&](TfrmAnalys* window) {
            QVERIFY(QTest::qWaitForWindowActive(window));
            action(window);
            acted = true;
            window->close();
        });
        child<QPushButton>("btnAnalys")->click();
        QVERIFY(acted);
    }

    // The window is looked up among the children of the results window, so it must already exist
    // when keyClick returns. Besides opening it, this points box at its drawing and starts
    // counting the paints.
    TfrmDiagrams* openDiagrams(TfrmAnalys* results) {
        QTest::keyClick(results, Qt::Key_D, Qt::ControlModifier);
        TfrmDiagrams* diagrams = results->findChild<TfrmDiagrams*>();
        // QVERIFY contains a plain return, which does not compile in a function that returns a
        // pointer, so the checks sit in a lambda without a result that is called on the spot.
        [&] {
            QVERIFY(diagrams);
            QVERIFY(QTest::qWaitForWindowActive(diagrams));
        }();
        box = diagrams->findChild<PaintBox*>("pbDiagram");
        connect(box, &PaintBox::paint, [this] { ++diagramPaints; });
        return diagrams;
    }

    // Where the window's drawing places the frame, its approximate moments shown.
    static DiagramScale layoutScale(TfrmDiagrams* diagrams, const FrameModel& m) {
        const PaintBox* drawing = diagrams->findChild<PaintBox*>("pbDiagram");
        // Nothing is drawn on this image. The layout takes a canvas to measure with and a painter
        // needs a device, so one pixel will do; the font is the drawing's own so that texts
        // measure as they do in the window.
        QImage scratch(1, 1, QImage::Format_RGB32);
        QPainter painter(&scratch);
        CanvasState state;
        state.font = drawing->font();
        const PainterCanvas measure(painter, state);
        // The width and height are those of the drawing at its present zoom, so a scale taken
        // before a zoom no longer holds after it.
        return DiagramLayout(m, Diagrams(m, DiagramAnalysis::Approximate, DiagramQuantity::Moment),
                             DiagramQuantity::Moment, {}, measure, drawing->width(),
                             drawing->height());
    }

    // The frame's point, in metres, at a point of the visible area of the window's drawing.
    static QPointF frameAt(TfrmDiagrams* diagrams, const FrameModel& m, QPoint inView) {
        const auto* area = diagrams->findChild<QScrollArea*>("saDiagram");
        const DiagramScale s = layoutScale(diagrams, m);
        // Once zoomed in, the drawing is larger than the visible area, so the scroll bars' values
        // are added to turn a point of the view into a point of the drawing.
        const QPointF p = inView + QPointF(area->horizontalScrollBar()->value(),
                                           area->verticalScrollBar()->value());
        // Pixels count downwards and the frame's heights upwards, hence the reversed subtraction
        // for y. With the origin at pixel (50, 400) and 40 pixels per metre, view point (90, 100)
        // scrolled by (120, 60) is drawing point (210, 160), that is 4 m across and 6 m up.
        return {(p.x() - s.origin.x) / s.pixelsPerMetre, (s.origin.y - p.y()) / s.pixelsPerMetre};
    }

    // Exports through the save dialog, choosing the file type given.
    static void exportAs(TfrmDiagrams* diagrams, const char* button, const QString& path,
                         const QString& type = {}) {
        const WhenModal<SaveFileDialog> save([&](SaveFileDialog* dialog) {
            // Without a type the dialog keeps the one it opens with. A type is selected before
            // chooseFile because nothing after that call ends the dialog.
            if (!type.isEmpty())
                dialog->selectNameFilter(type);
            chooseFile(dialog, path);
        });
        diagrams->findChild<QPushButton*>(button)->click();
    }

    // The share of the pixels whose grey levels lie far apart in two images of one size.
    static double shareOfPixelsApart(const QImage& a, const QImage& b) {
        // Both images must have the same size, since the loops run over the first and read the
        // same places in the second. In grey, a pixel is one level from 0 to 255, so a single
        // difference compares it.
        const QImage greyA = a.convertToFormat(QImage::Format_Grayscale8);
        const QImage greyB = b.convertToFormat(QImage::Format_Grayscale8);
        // A pair counts only when more than 96 levels apart: 0 against 96 does not count, 0
        // against 97 does. Slight differences of smoothing thus drop out.
        int apart = 0;
        for (int y = 0; y < greyA.height(); ++y)
            for (int x = 0; x < greyA.width(); ++x)
                apart +=
                    std::abs(greyA.pixelColor(x, y).value() - greyB.pixelColor(x, y).value()) > 96;
        // For example, 600 pixels apart in an image of 400 by 300 give 600 / 120000 = 0.005.
        return double(apart) / (greyA.width() * greyA.height());
    }

    // Gives the content of the SVG's text elements in document order. A file that cannot be opened
    // gives an empty list, so a failed export shows up as a missing text in the caller's check.
    // The reader is also at its end after a parse error, so the loop stops on a malformed file and
    // keeps the texts read until then.
    static QStringList svgTexts(const QString& path) {
        QFile svgFile(path);
        if (!svgFile.open(QIODevice::ReadOnly))
            return {};
        QXmlStreamReader svg(&svgFile);
        QStringList texts;
        while (!svg.atEnd())
            if (svg.readNext() == QXmlStreamReader::StartElement &&
                svg.name() == QLatin1String("text"))
                texts << svg.readElementText();
        return texts;
    }

    // Chooses a text in a list of the window on a frame whose diagrams then cannot be computed:
    // one error box on choosing, none more however often the drawing is painted.
    static void failsOnceWhenChosen(const FrameModel& frame, const char* list, const QString& text,
                                    const std::vector<LoadCombination>& combinations = {}) {
        // Declared before the window, so destroyed after it: the window goes on reading the
        // sections object it was given, as a later Recompute shows.
        const ElasticSections sections;
        TfrmDiagrams diagrams(frame, sections, combinations);
        CaughtErrorBoxes boxes;
        diagrams.Open();
        QVERIFY(QTest::qWaitForWindowExposed(&diagrams));
        // The frame must open without a message in the choices the window starts with, or the box
        // counted below could not be put down to the choice made next.
        QCOMPARE(boxes.texts.size(), 0);
        diagrams.findChild<QComboBox*>(list)->setCurrentText(text);
        // No waiting here: setCurrentText emits its signals before it returns, so the computation
        // and its error box have to come within that call.
        QCOMPARE(boxes.texts.size(), 1);
        PaintBox* drawing = diagrams.findChild<PaintBox*>("pbDiagram");
        int paints = 0;
        connect(drawing, &PaintBox::paint, [&] { ++paints; });
        // Both ways to a new paint are tried, a direct repaint and a change of the window's size.
        // A computation placed in the paint handler would fail again here and add boxes.
        for (int i = 0; i < 3; ++i) {
            drawing->repaint();
            diagrams.resize(diagrams.width() + 10, diagrams.height());
        }
        QTRY_VERIFY(paints >= 3);
        // Delivers what is still queued, so that a late paint or message is counted before the
        // last comparison.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(boxes.texts.size(), 1);
    }

    // Not owned: it belongs to the diagrams window opened last and is valid as long as that window
    // exists.
    PaintBox* box = nullptr;
    // Set to 0 just before an action, so that a positive count afterwards means the drawing was
    // painted anew since then.
    int diagramPaints = 0;
};

void DiagramsWindowTest::opensFromTheResultsWindowFollowsItsSizeAndClosesWithIt() {
    TfrmDiagrams* diagrams = nullptr;
    withResults([&](TfrmAnalys* results) {
        diagrams = openDiagrams(results);
        QCOMPARE(diagrams->windowTitle(), QString("Diagrams"));
        QWidget* visible = diagrams->findChild<QScrollArea*>("saDiagram")->viewport();
        // As opened, the drawing fills the visible area exactly. The size settles while events are
        // handled, hence the retrying comparison.
        QTRY_COMPARE(box->size(), visible->size());
        QTRY_VERIFY(diagramPaints > 0);

        // A wider window: a wider drawing, drawn again.
        const int before = box->width();
        diagramPaints = 0;
        diagrams->resize(diagrams->width() + 120, diagrams->height());
        // The whole 120 pixels must reach the drawing, since the parts beside it keep their width.
        QTRY_COMPARE(box->width(), before + 120);
        QTRY_VERIFY(diagramPaints > 0);

        // Another quantity, and both analyses, are drawn at once and without a failure.
        CaughtErrorBoxes boxes;
        diagramPaints = 0;
        diagrams->findChild<QComboBox*>("cbQuantity")->setCurrentIndex(1);
        QTRY_VERIFY(diagramPaints > 0);
        diagramPaints = 0;
        diagrams->findChild<QComboBox*>("cbAnalysis")->setCurrentText("Both");
        QTRY_VERIFY(diagramPaints > 0);
        QCOMPARE(boxes.texts, QStringList());

        // Zoom in twice, out once, then fit again.
        for (const char* button : {"btnZoomIn", "btnZoomIn", "btnZoomOut"})
            QTest::mouseClick(diagrams->findChild<QPushButton*>(button), Qt::LeftButton);
        // A step multiplies or divides the zoom by 1.25, so in, in, out gives 1.25 * 1.25 / 1.25 =
        // 1.25. The drawing then measures that factor times the view, a factor of 1 filling it.
        QCOMPARE(diagrams->Zoom(), 1.25);
        QCOMPARE(box->size(), visible->size() * 1.25);
        QTest::mouseClick(diagrams->findChild<QPushButton*>("btnFit"), Qt::LeftButton);
        QCOMPARE(box->size(), visible->size());
    });
    // The pointer is used after the results window has closed, so closing must hide the diagrams
    // window without destroying it.
    QVERIFY(!diagrams->isVisible());
}

void DiagramsWindowTest::exportsWhatItShows() {
    QTemporaryDir dir;
    withResults([&](TfrmAnalys* results) {
        TfrmDiagrams* diagrams = openDiagrams(results);
        for (const char* button : {"btnPng", "btnSvg"}) {
            // The same name without an extension serves both buttons; the files read below are
            // frame.png and frame.svg, so the extension has to come from the type being saved.
            const WhenModal<SaveFileDialog> save(
                [&](SaveFileDialog* dialog) { chooseFile(dialog, dir.filePath("frame")); });
            diagrams->findChild<QPushButton*>(button)->click();
        }
    });

    const QImage png(dir.filePath("frame.png"));
    QCOMPARE(png.size(), box->size());
    // Every second pixel in both directions is sampled, about a quarter of the image. The match is
    // exact, with full opacity added to the colour, so blended pixels at the edges of lines do not
    // count.
    int red = 0;
    for (int y = 0; y < png.height(); y += 2)
        for (int x = 0; x < png.width(); x += 2)
            red += png.pixel(x, y) == (0xFF000000 | ApproximateColor);
    QVERIFY(red > 100);

    QFile svgFile(dir.filePath("frame.svg"));
    QVERIFY(svgFile.open(QIODevice::ReadOnly));
    // Parsed here and not through svgTexts because the reader's error state is checked too: the
    // file must be well formed to its end.
    QXmlStreamReader svg(&svgFile);
    QStringList texts;
    while (!svg.atEnd())
        if (svg.readNext() == QXmlStreamReader::StartElement && svg.name() == QLatin1String("text"))
            texts << svg.readElementText();
    QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
    QVERIFY(texts.contains("1280"));
    QVERIFY(texts.contains(QString::fromUtf8("\u03A3M=-3600")));
}

void DiagramsWindowTest::aFrameThatCannotBeDrawnIsReportedAndNotShown() {
    // Spans count from 1, so this is the span 2 of the message. The box catcher is set up before
    // the results window opens, as the message comes while that window is up.
    model.SpanLength[2] = 0;
    CaughtErrorBoxes boxes;
    withResults([&](TfrmAnalys* results) {
        QTest::keyClick(results, Qt::Key_D, Qt::ControlModifier);
        const TfrmDiagrams* diagrams = results->findChild<TfrmDiagrams*>();
        // Either outcome will do: no window was made, or one was made and stays hidden.
        QVERIFY(!diagrams || !diagrams->isVisible());
    });
    QCOMPARE(boxes.texts,
             QStringList{"Diagrams: span 2 is 0 m; every span must be longer than 0."});
}

void DiagramsWindowTest::zoomKeepsThePointInViewAndTheCommandsShowTheirShortcuts() {
    const FrameModel frame = Analysed(StartUpFrame());
    const ElasticSections sections;
    TfrmDiagrams window(frame, sections);
    TfrmDiagrams* diagrams = &window;
    diagrams->Open();
    QVERIFY(QTest::qWaitForWindowActive(diagrams));
    box = diagrams->findChild<PaintBox*>("pbDiagram");
    const auto* area = diagrams->findChild<QScrollArea*>("saDiagram");
    QTRY_COMPARE(box->size(), area->viewport()->size());

    // Each zoom keeps the frame's point at the centre of the view, or under the pointer, in
    // place: Ctrl++, Ctrl+=, the button (off the middle too), Ctrl and the wheel.
    const auto keepsInPlace = [&](QPoint inView, const std::function<void()>& zoom, double zoomed) {
        const QPointF before = frameAt(diagrams, frame, inView);
        zoom();
        QTRY_COMPARE(diagrams->Zoom(), zoomed); // a button's shortcut clicks it a moment later
        const QPointF after = frameAt(diagrams, frame, inView);
        // One pixel at the new scale, in metres, is the tolerance, because scroll bars hold whole
        // pixels and cannot place a point more finely. At 50 pixels per metre that is 0.02 m.
        const double pixel = 1.0 / layoutScale(diagrams, frame).pixelsPerMetre;
        QVERIFY(std::abs(after.x() - before.x()) < pixel &&
                std::abs(after.y() - before.y()) < pixel);
    };
    const auto centre = [&] { return area->viewport()->rect().center(); };
    keepsInPlace(
        centre(), [&] { QTest::keyClick(diagrams, Qt::Key_Plus, Qt::ControlModifier); }, 1.25);
    // On many keyboards plus is Shift and the equals key, so Ctrl+= spares the Shift. The second
    // step gives 1.25 * 1.25 = 1.5625.
    keepsInPlace(
        centre(), [&] { QTest::keyClick(diagrams, Qt::Key_Equal, Qt::ControlModifier); }, 1.5625);
    // Moves the view off the middle, a fifth of the way across and down to the bottom, so that a
    // zoom which merely centres the drawing again would fail.
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum() / 5);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    keepsInPlace(
        centre(),
        [&] { QTest::mouseClick(diagrams->findChild<QPushButton*>("btnZoomIn"), Qt::LeftButton); },
        1.5625 * 1.25);
    // Away from the centre on purpose. With the centre at (300, 200) the pointer is at (150, 100);
    // a zoom about the centre would shift the point below it by 150 * 0.25 = 37.5 pixels sideways,
    // far beyond the one pixel allowed.
    const QPoint pointer = centre() / 2;
    keepsInPlace(
        pointer,
        [&] {
            // An angle of 120 is one notch of a common wheel, so this is one zoom step, the fourth
            // in all: 1.25 to the fourth power is 1.5625 * 1.5625.
            QWheelEvent wheel(pointer, area->viewport()->mapToGlobal(pointer), {}, {0, 120},
                              Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(area->viewport(), &wheel);
        },
        1.5625 * 1.5625);

    for (auto [button, keys] : {std::pair{"btnZoomIn", QStringList{"Ctrl++", "Ctrl+="}},
                                std::pair{"btnZoomOut", QStringList{"Ctrl+-"}},
                                std::pair{"btnFit", QStringList{"Ctrl+0"}}})
        for (const QString& key : keys)
            QVERIFY2(diagrams->findChild<QPushButton*>(button)->toolTip().contains(key), button);
}

void DiagramsWindowTest::exportsPngAtTheResolutionChosen() {
    QTemporaryDir dir;
    withResults([&](TfrmAnalys* results) {
        TfrmDiagrams* diagrams = openDiagrams(results);
        QTRY_VERIFY(box->width() > 100);
        const struct {
            const char* type;
            double factor;
        } resolutions[] = {{"PNG image, screen resolution (*.png)", 1},
                           {"PNG image, twice the screen resolution (*.png)", 2},
                           {"PNG image, 300 dpi (*.png)", 300.0 / 96}};
        // Filled in the first round and compared with in the later ones, so the entry with factor
        // 1 has to stay first in the list.
        QImage screen;
        for (const auto& r : resolutions) {
            // The factor in the name keeps the files apart: frame1.png, frame2.png and
            // frame3.125.png.
            const QString path = dir.filePath(QString("frame%1.png").arg(r.factor));
            exportAs(diagrams, "btnPng", path, r.type);
            const QImage png(path);
            QCOMPARE(png.size(), box->size() * r.factor);
            // PNG stores its resolution in dots per metre, and an inch is 0.0254 m. 96 dpi becomes
            // 3779.5, rounded to 3780, and 300 dpi becomes 11811.
            QCOMPARE(png.dotsPerMeterX(), int(std::lround(r.factor * 96 / 0.0254)));
            // The screen's drawing, only finer: brought back to the screen's size, it differs
            // from it only where edges are smoothed otherwise.
            if (screen.isNull())
                screen = png;
            const double share = shareOfPixelsApart(
                screen, png.scaled(screen.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            QVERIFY2(share < 0.01, qPrintable(QString("%1 of the pixels differ").arg(share)));
        }
    });
}

void DiagramsWindowTest::computesOnceForEachChoiceNotInEveryPaint() {
    // The elastic check overflows on spans this long, and says so once, when it is chosen.
    FrameModel frame = FrameOf({4e154, 4e154}, {3, 3});
    for (auto& storeys : frame.BeamLoad)
        storeys.fill(1);
    frame = Analysed(frame);
    failsOnceWhenChosen(frame, "cbAnalysis", "Elastic");
}

void DiagramsWindowTest::drawsTheElasticDiagramsWithTheSectionsGiven() {
    QTemporaryDir dir;
    const FrameModel frame = Analysed(StartUpFrame());
    ElasticSections sections;
    // Differs from the default modulus, so the text found below proves that the sections given
    // were used.
    sections.E = 3e10;
    TfrmDiagrams diagrams(frame, sections);
    diagrams.Open();
    QVERIFY(QTest::qWaitForWindowExposed(&diagrams));
    diagrams.findChild<QComboBox*>("cbAnalysis")->setCurrentText("Elastic");
    exportAs(&diagrams, "btnSvg", dir.filePath("first.svg"));
    const QStringList first = svgTexts(dir.filePath("first.svg"));
    QVERIFY2(first.filter("sections: E = 3e+10 kg/m").size() == 1, qPrintable(first.join("|")));

    // Read again when the diagrams are computed again: the columns' stiffness changes the
    // moments.
    sections.ColumnInertia *= 8;
    diagrams.Recompute();
    exportAs(&diagrams, "btnSvg", dir.filePath("second.svg"));
    const QStringList second = svgTexts(dir.filePath("second.svg"));
    QVERIFY(second.filter("I = 0.0170667 m").size() == 1);
    const auto beamEnd = [&](const ElasticSections& s) {
        const auto d = Diagrams(frame, DiagramAnalysis::Elastic, DiagramQuantity::Moment, s);
        return QString::fromStdString(DiagramValueText(d.front().labels.back().value));
    };
    QVERIFY(second.contains(beamEnd(sections)));
    // The one modulus is common to all members and cancels out of the moments, so it is the
    // columns' inertia that sets the two values apart. Without this check, a drawing that ignored
    // the change could pass.
    QVERIFY(!second.contains(beamEnd(ElasticSections{})));
}

void DiagramsWindowTest::drawsTheLateralCaseWithTheMethodChosen() {
    QTemporaryDir dir;
    FrameModel frame = Analysed(StartUpFrame());
    frame.LateralLoad[1] = 2000;
    frame.LateralLoad[3] = 1000;
    const ElasticSections sections;
    TfrmDiagrams diagrams(frame, sections);
    diagrams.Open();
    QVERIFY(QTest::qWaitForWindowExposed(&diagrams));
    auto* loadCase = diagrams.findChild<QComboBox*>("cbCase");
    auto* method = diagrams.findChild<QComboBox*>("cbMethod");
    QCOMPARE(loadCase->currentText(), QString("Beam loads"));
    QVERIFY(!method->isEnabled());
    // Kept as the reference for the byte comparison at the end.
    exportAs(&diagrams, "btnSvg", dir.filePath("beams.svg"));

    // Each choice is drawn at once: the case, then the other method, then both analyses.
    box = diagrams.findChild<PaintBox*>("pbDiagram");
    connect(box, &PaintBox::paint, [this] { ++diagramPaints; });
    // Clears the count, makes the choice, waits for a paint and only then exports, so the texts
    // returned belong to the new choice. The wait sits in its own lambda because drawn returns a
    // list.
    const auto drawn = [&](const std::function<void()>& choose, const QString& name) {
        diagramPaints = 0;
        choose();
        [&] { QTRY_VERIFY(diagramPaints > 0); }();
        exportAs(&diagrams, "btnSvg", dir.filePath(name));
        return svgTexts(dir.filePath(name));
    };
    const auto columnTop = [&](LateralMethod m) {
        return QString::fromStdString(DiagramValueText(SolveLateral(frame, m).Column[1][5].MTop));
    };
    const QStringList portal = drawn([&] { loadCase->setCurrentText("Lateral"); }, "portal.svg");
    QVERIFY(method->isEnabled());
    QVERIFY(portal.contains(LateralCaseLine()));
    // contains wants a whole text equal to its argument, while filter keeps the texts that hold it
    // as a part; a size of 1 also rules out a line drawn twice.
    QVERIFY(portal.filter("portal method").size() == 1);
    QVERIFY(portal.contains(columnTop(LateralMethod::Portal)));
    const QStringList cantilever =
        drawn([&] { method->setCurrentText("Cantilever"); }, "cantilever.svg");
    QVERIFY(cantilever.filter("cantilever method").size() == 1);
    QVERIFY(cantilever.contains(columnTop(LateralMethod::Cantilever)));
    const QStringList both = drawn(
        [&] { diagrams.findChild<QComboBox*>("cbAnalysis")->setCurrentText("Both"); }, "both.svg");
    QVERIFY(both.filter("cantilever method").size() == 1 &&
            both.contains("elastic (direct stiffness)"));

    // Back to the beam loads: the drawing of before, method or not.
    diagrams.findChild<QComboBox*>("cbAnalysis")->setCurrentText("Approximate");
    loadCase->setCurrentText("Beam loads");
    QVERIFY(!method->isEnabled());
    exportAs(&diagrams, "btnSvg", dir.filePath("beams again.svg"));
    QFile before(dir.filePath("beams.svg")), after(dir.filePath("beams again.svg"));
    QVERIFY(before.open(QIODevice::ReadOnly) && after.open(QIODevice::ReadOnly));
    // The method list still stands at Cantilever, though disabled, and must leave no trace in the
    // drawing: the two files have to agree byte for byte.
    QCOMPARE(after.readAll(), before.readAll());
}

void DiagramsWindowTest::computesTheLateralCaseOnChoosingItNotInEveryPaint() {
    // The lateral methods overflow on forces this large, and say so once, when chosen.
    FrameModel frame = Analysed(StartUpFrame());
    // Each force is finite by itself, but their sum of 2e308 exceeds the largest double.
    frame.LateralLoad[1] = frame.LateralLoad[2] = 1e308;
    failsOnceWhenChosen(frame, "cbCase", "Lateral");
}

void DiagramsWindowTest::drawsACombinationAndTheEnvelopeOnChoosingThem() {
    QTemporaryDir dir;
    FrameModel frame = Analysed(StartUpFrame());
    frame.ImposedLoad[1][2] = frame.ImposedLoad[2][4] = 600;
    frame.LateralLoad[1] = 2000;
    const ElasticSections sections;
    const std::vector<LoadCombination> combinations = En1990Combinations();
    TfrmDiagrams diagrams(frame, sections, combinations);
    diagrams.Open();
    QVERIFY(QTest::qWaitForWindowExposed(&diagrams));
    auto* loadCase = diagrams.findChild<QComboBox*>("cbCase");
    QStringList listed;
    for (int i = 0; i < loadCase->count(); ++i)
        listed << loadCase->itemText(i);
    // The order matters to the choices by index below: two fixed cases, the combinations in their
    // own order, the envelope last. Item i from 2 on is thus combination i - 2.
    QStringList expected{"Beam loads", "Lateral"};
    for (const LoadCombination& c : combinations)
        expected << QString::fromStdString(c.Name);
    expected << "Envelope";
    QCOMPARE(listed, expected);

    box = diagrams.findChild<PaintBox*>("pbDiagram");
    connect(box, &PaintBox::paint, [this] { ++diagramPaints; });
    const auto drawn = [&](int index, const QString& name) {
        diagramPaints = 0;
        loadCase->setCurrentIndex(index);
        [&] { QTRY_VERIFY(diagramPaints > 0); }();
        exportAs(&diagrams, "btnSvg", dir.filePath(name));
        return svgTexts(dir.filePath(name));
    };
    diagrams.findChild<QComboBox*>("cbAnalysis")->setCurrentText("Both");
    // Item 3 is combination 3 - 2 = 1, the index given to CombinationCaseLines below. Both
    // analyses were chosen first, so the export carries the approximate and the elastic lines
    // together.
    const QStringList one = drawn(3, "combination.svg");
    QVERIFY(diagrams.findChild<QComboBox*>("cbMethod")->isEnabled());
    const std::vector<std::string> named =
        CombinationCaseLines(combinations, 1, LateralMethod::Portal);
    QVERIFY(one.contains(QString::fromStdString(named.front())));
    QVERIFY(one.contains("elastic envelope (direct stiffness): max and min"));
    QVERIFY(one.filter("approximate combination").size() == 1);
    const QStringList all = drawn(loadCase->count() - 1, "envelope.svg");
    // An index equal to the number of combinations, one past the last, stands for the envelope.
    QVERIFY(all.contains(QString::fromStdString(
        CombinationCaseLines(combinations, combinations.size(), LateralMethod::Portal).front())));
}

void DiagramsWindowTest::computesACombinationOnChoosingItNotInEveryPaint() {
    // The lateral methods overflow on forces this large, and say so once, when chosen.
    FrameModel frame = Analysed(StartUpFrame());
    frame.LateralLoad[1] = frame.LateralLoad[2] = 1e308;
    // The envelope covers several combinations, yet the failure must give a single box, not one
    // for each of them.
    failsOnceWhenChosen(frame, "cbCase", "Envelope", En1990Combinations());
}

QTEST_MAIN(DiagramsWindowTest)
#include "DiagramsWindowTest.moc"
