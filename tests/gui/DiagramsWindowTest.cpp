// The diagrams window, opened from the results window as a user would.

#include "diagrams/DrawDiagram.h"
#include "ui/UDiagrams.h"
#include "gui/GuiTestSupport.h"
#include "widgets/SaveFileDialog.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QXmlStreamReader>

using namespace kestrum;

class DiagramsWindowTest : public QObject, private MainWindowFixture {
    Q_OBJECT

private slots:
    void init() { showWindows(); }
    void cleanup() { closeWindows(); }

    void opensFromTheResultsWindowFollowsItsSizeAndClosesWithIt();
    void exportsWhatItShows();
    void aFrameThatCannotBeDrawnIsReportedAndNotShown();

private:
    // Runs action with the results window of the current model open, then closes it.
    void withResults(const std::function<void(TfrmAnalys*)>& action) {
        bool acted = false;
        const WhenModal<TfrmAnalys> results([&](TfrmAnalys* window) {
            QVERIFY(QTest::qWaitForWindowActive(window));
            action(window);
            acted = true;
            window->close();
        });
        child<QPushButton>("btnAnalys")->click();
        QVERIFY(acted);
    }

    TfrmDiagrams* openDiagrams(TfrmAnalys* results) {
        QTest::keyClick(results, Qt::Key_D, Qt::ControlModifier);
        TfrmDiagrams* diagrams = results->findChild<TfrmDiagrams*>();
        [&] {
            QVERIFY(diagrams);
            QVERIFY(QTest::qWaitForWindowActive(diagrams));
        }();
        box = diagrams->findChild<PaintBox*>("pbDiagram");
        connect(box, &PaintBox::paint, [this] { ++diagramPaints; });
        return diagrams;
    }

    PaintBox* box = nullptr;
    int diagramPaints = 0;
};

void DiagramsWindowTest::opensFromTheResultsWindowFollowsItsSizeAndClosesWithIt() {
    TfrmDiagrams* diagrams = nullptr;
    withResults([&](TfrmAnalys* results) {
        diagrams = openDiagrams(results);
        QCOMPARE(diagrams->windowTitle(), QString("Diagrams"));
        QWidget* visible = diagrams->findChild<QScrollArea*>("saDiagram")->viewport();
        QTRY_COMPARE(box->size(), visible->size());
        QTRY_VERIFY(diagramPaints > 0);

        // A wider window: a wider drawing, drawn again.
        const int before = box->width();
        diagramPaints = 0;
        diagrams->resize(diagrams->width() + 120, diagrams->height());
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
        QCOMPARE(diagrams->Zoom(), 1.25);
        QCOMPARE(box->size(), visible->size() * 1.25);
        QTest::mouseClick(diagrams->findChild<QPushButton*>("btnFit"), Qt::LeftButton);
        QCOMPARE(box->size(), visible->size());
    });
    QVERIFY(!diagrams->isVisible());
}

void DiagramsWindowTest::exportsWhatItShows() {
    QTemporaryDir dir;
    withResults([&](TfrmAnalys* results) {
        TfrmDiagrams* diagrams = openDiagrams(results);
        for (const char* button : {"btnPng", "btnSvg"}) {
            const WhenModal<SaveFileDialog> save([&](SaveFileDialog* dialog) {
                dialog->findChild<QLineEdit*>("fileNameEdit")->setText(dir.filePath("frame"));
                dialog->accept();
            });
            diagrams->findChild<QPushButton*>(button)->click();
        }
    });

    const QImage png(dir.filePath("frame.png"));
    QCOMPARE(png.size(), box->size());
    int red = 0;
    for (int y = 0; y < png.height(); y += 2)
        for (int x = 0; x < png.width(); x += 2)
            red += png.pixel(x, y) == (0xFF000000 | ApproximateColor);
    QVERIFY(red > 100);

    QFile svgFile(dir.filePath("frame.svg"));
    QVERIFY(svgFile.open(QIODevice::ReadOnly));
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
    model.SpanLength[2] = 0;
    CaughtErrorBoxes boxes;
    withResults([&](TfrmAnalys* results) {
        QTest::keyClick(results, Qt::Key_D, Qt::ControlModifier);
        const TfrmDiagrams* diagrams = results->findChild<TfrmDiagrams*>();
        QVERIFY(!diagrams || !diagrams->isVisible());
    });
    QCOMPARE(boxes.texts,
             QStringList{"Diagrams: span 2 is 0 m; every span must be longer than 0."});
}

QTEST_MAIN(DiagramsWindowTest)
#include "DiagramsWindowTest.moc"
