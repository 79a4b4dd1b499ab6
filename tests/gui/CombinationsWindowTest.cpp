// The combinations window: its values against AnalyseCombinations for the document, the switch
// between one combination and the envelope of all, the unsafe ratios marked, the CSV it saves,
// and following the document while it stays open.

#include "combinations/CombinationTable.h"
#include "elastic/ComparisonTable.h"
#include "gui/FileDialogs.h"
#include "gui/GuiTestSupport.h"
#include "gui/TableViews.h"
#include "ui/CombinationItemModel.h"
#include "ui/UCombinations.h"
#include "widgets/SaveFileDialog.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocumentFragment>

using namespace kestrum;

class CombinationsWindowTest : public QObject, private MainWindowFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsTheValuesOfEachCombinationAndOfTheEnvelope();
    void marksRatiosBelowNinetyPercent();
    void savesTheShownRowsAsCsv();
    void followsTheDocumentWhileOpen();
    void showsEveryTextWhole();
    void copiesTheSelectedRowsAsTabSeparatedLines();
    void refusesAFrameWithALengthOfZeroOrLess();

private:
    template <class T> T* part(const char* name) { return window->findChild<T*>(name); }
    const QAbstractItemModel* table() { return part<QTableView>("sgCombinations")->model(); }
    // Solves afresh from the model and document as they are at the moment of the call, with a
    // solver of its own, so nothing the window has computed leaks into the expected values.
    CombinationAnalysis expected() {
        ElasticSolver solver;
        return AnalyseCombinations(solver, model, document.Sections(), document.Combinations(),
                                   document.ChosenLateralMethod());
    }
    // Entry 0 is the envelope and combination c is entry c + 1. Every choice must give the same
    // rows: 5 storeys of 3 beams with 5 quantities and 4 columns with 4, so 5 * 31 = 155.
    void choose(int index) {
        part<QComboBox>("cbCombination")->setCurrentIndex(index);
        QCOMPARE(window->Rows().size(), std::size_t(5 * (3 * 5 + 4 * 4)));
    }

    TfrmCombinations* window = nullptr;
};

// The start-up frame with Q = 500 kg/m on every beam and 1000 kg at every level, the window
// opened from the Loads menu by its shortcut.
void CombinationsWindowTest::init() {
    showWindows();
    // Storeys and axes count from 1, and a beam lies between two axes, so j stops one short of
    // AxisCount. The loads go in before the window opens.
    for (int k = 1; k <= model.StoreyCount; ++k) {
        model.LateralLoad[k] = 1000;
        for (int j = 1; j < model.AxisCount; ++j)
            model.ImposedLoad[j][k] = 500;
    }
    QCOMPARE(child<QAction>("Combinations1")->text(), QString("Co&mbinations..."));
    QTest::keyClick(main, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    window = main->findChild<TfrmCombinations*>();
    QVERIFY(window);
    QTRY_VERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QString("Combinations"));
}

void CombinationsWindowTest::cleanup() {
    // The window was found as a child of the main window, so the pointer is dropped before the
    // windows are closed.
    window = nullptr;
    closeWindows();
}

void CombinationsWindowTest::showsTheValuesOfEachCombinationAndOfTheEnvelope() {
    const CombinationAnalysis e = expected();
    QComboBox* box = part<QComboBox>("cbCombination");
    QCOMPARE(box->count(), 1 + 7);
    QCOMPARE(box->itemText(0), QString("Envelope of all combinations"));
    QCOMPARE(box->itemText(2), QString("1.35G + 1.5Q + 0.9W"));
    // Storey 1, beam 1-2's left end moment, then column 2's axial force.
    const int beamLeft = 0, column2N = 3 * 5 + 4;
    for (int c = 0; c < 7; ++c) {
        choose(c + 1);
        const CombinationRow& beam = window->Rows()[beamLeft];
        QCOMPARE(beam.Approximate, e.Approximate[c].Beam(1, 1).MLeft);
        QCOMPARE(beam.ElasticMax, e.Envelopes[c].Beam(1, 1).MLeft.Max);
        QCOMPARE(beam.ElasticMin, e.Envelopes[c].Beam(1, 1).MLeft.Min);
        QCOMPARE(beam.Ratio, e.Comparisons[c].At(CombinedQuantity::BeamMLeft, 1, 1).Ratio);
        const CombinationRow& column = window->Rows()[column2N];
        QCOMPARE(column.Member, std::string("column 2"));
        QCOMPARE(column.ElasticMax, e.Envelopes[c].Column(2, 1).N.Max);
        QCOMPARE(table()->index(column2N, 7).data().toString(), box->itemText(c + 1));
    }
    choose(0);
    const CombinationRow& beam = window->Rows()[beamLeft];
    QCOMPARE(beam.ElasticMax, e.Overall.Beam(1, 1).MLeft.Max.Value);
    QCOMPARE(beam.ElasticMin, e.Overall.Beam(1, 1).MLeft.Min.Value);
    // The approximate value of the largest size over the combinations, here hogging, set against
    // the most hogging elastic value over all, named by the combination that gives it.
    double approximate = 0;
    for (const ApproximateCombination& c : e.Approximate)
        if (std::abs(c.Beam(1, 1).MLeft) > std::abs(approximate))
            approximate = c.Beam(1, 1).MLeft;
    QVERIFY(approximate < 0);
    QCOMPARE(beam.Approximate, approximate);
    QCOMPARE(beam.Ratio, approximate / e.Overall.Beam(1, 1).MLeft.Min.Value);
    QCOMPARE(beam.Governing, e.Overall.Beam(1, 1).MLeft.Min.Combination);
    QCOMPARE(table()->index(beamLeft, 7).data().toString(), box->itemText(beam.Governing + 1));
    QCOMPARE(table()->index(beamLeft, 4).data().toString(),
             QString::fromStdString(FormatShortNumber(beam.ElasticMax, '.')));
    // The beam's third row: its moment over the span, enveloped at the interior tenth points.
    QCOMPARE(table()->index(beamLeft + 2, 2).data().toString(), QString("Span moment (kg\u00B7m)"));
    // The quantity column shows each quantity whole.
    const QTableView* view = part<QTableView>("sgCombinations");
    for (int r = 0; r < 3 * 5 + 4 * 4; ++r) {
        const QString quantity = table()->index(r, 2).data().toString();
        QVERIFY2(view->fontMetrics().horizontalAdvance(quantity) + 8 <= view->columnWidth(2),
                 qPrintable(quantity));
    }
    // The summary tells the worst ratio of each kind.
    const QString summary = part<QLabel>("lblSummary")->text();
    QVERIFY2(summary.contains("Span moments: approximate as low as"), qPrintable(summary));
    for (int kind = 0; kind < CombinedKindCount; ++kind)
        QVERIFY2(summary.contains(CombinedKindName(CombinedKind(kind))), qPrintable(summary));
}

void CombinationsWindowTest::marksRatiosBelowNinetyPercent() {
    // The envelope and two single combinations, as the two kinds of choice fill their rows
    // differently.
    for (int index : {0, 1, 4}) {
        choose(index);
        int marked = 0, plain = 0;
        for (int r = 0; r < table()->rowCount(); ++r) {
            const QModelIndex ratio = table()->index(r, CombinationItemModel::RatioColumn);
            const auto& value = window->Rows()[r].Ratio;
            // A row without a ratio is not marked, and neither is a ratio of exactly 0.9.
            const bool unsafe = value && *value < 0.9;
            QCOMPARE(ratio.data(Qt::BackgroundRole).isValid(), unsafe);
            QVERIFY(!table()->index(r, 3).data(Qt::BackgroundRole).isValid());
            (unsafe ? marked : plain) += 1;
        }
        // Both outcomes must occur, or the loop would pass on a table that marks nothing or has
        // nothing to mark.
        QVERIFY(marked > 0 && plain > 0);
    }
}

void CombinationsWindowTest::savesTheShownRowsAsCsv() {
    choose(0);
    QTemporaryDir dir;
    const WhenModal<SaveFileDialog> save([&](SaveFileDialog* dialog) {
        QCOMPARE(dialog->windowTitle(), QString("Save Combinations"));
        chooseFile(dialog, dir.filePath("combinations"));
    });
    QTest::mouseClick(part<QPushButton>("btnSave"), Qt::LeftButton);
    QVERIFY(save.acted());
    QFile file(dir.filePath("combinations.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QCOMPARE(text.toStdString(), CombinationCsv(window->Rows(), document.Combinations()));
    const QList<QByteArray> lines = text.split('\n');
    QCOMPARE(lines[0], QByteArray("storey,member,quantity,unit,approximate,elastic_max,"
                                  "elastic_min,ratio,governing"));
    QVERIFY2(lines[1].startsWith("1,beam 1-2,Left end moment,kgm,"), lines[1].constData());
    QVERIFY2(lines[3].startsWith("1,beam 1-2,Span moment,kgm,"), lines[3].constData());
    QCOMPARE(lines.size(), 1 + 5 * 31 + 1);
}

void CombinationsWindowTest::followsTheDocumentWhileOpen() {
    QComboBox* box = part<QComboBox>("cbCombination");
    box->setCurrentIndex(3);
    // Two beams and three columns on each of two storeys now: 2 * (10 + 12) = 44 rows.
    setCounts(3, 2);
    QCOMPARE(window->Rows().size(), std::size_t(2 * (2 * 5 + 3 * 4)));
    QCOMPARE(box->currentIndex(), 3); // the choice kept
    document.SetCombinations(Asce7Combinations());
    QCOMPARE(box->count(), 1 + 6);
    QCOMPARE(box->itemText(1), QString("1.4D"));
    // Computed again, since both the frame and the combinations have changed. Entry 3 is still
    // chosen, so the first row must show the third combination of the new list, index 2.
    const CombinationAnalysis e = expected();
    QCOMPARE(window->Rows()[0].ElasticMax, e.Envelopes[2].Beam(1, 1).MLeft.Max);
    // Without combinations there is nothing to show, and the window says where to add them.
    document.SetCombinations({});
    // An empty list leaves no rows at all, not rows of zeros, and the status text takes over.
    QVERIFY(window->Rows().empty());
    QVERIFY(part<QLabel>("lblStatus")->text().contains("no combinations"));
}

void CombinationsWindowTest::showsEveryTextWhole() {
    auto* view = part<QTableView>("sgCombinations");
    QCOMPARE(textsCut(view), QStringList());
    fillAtALargerFont(&*window, [&] { window->DocumentChanged(); });
    QCOMPARE(textsCut(view), QStringList());
}

void CombinationsWindowTest::copiesTheSelectedRowsAsTabSeparatedLines() {
    auto* view = part<QTableView>("sgCombinations");
    QCOMPARE(copiedBlock(view, view->model()->index(0, 0), view->model()->index(1, 2)),
             QString("1\tbeam 1-2\tLeft end moment (kg\u00b7m)\t-1737\t-533.184\t-2487.98\t0.70\t"
                     "1.35G + 1.5Q - 0.9W\n"
                     "1\tbeam 1-2\tRight end moment (kg\u00b7m)\t-1737\t-859.487\t-3080.17\t0.56\t"
                     "1.35G + 1.5Q + 0.9W\n"));
}

// The approximate results of such a frame describe no real frame, and the elastic envelope cannot
// be found: the window says why and shows nothing, until the span is long again.
void CombinationsWindowTest::refusesAFrameWithALengthOfZeroOrLess() {
    editSpan(2, "-4.5");
    QVERIFY(window->Rows().empty());
    QCOMPARE(QTextDocumentFragment::fromHtml(part<QLabel>("lblStatus")->text()).toPlainText(),
             QString("Elastic check: span 2 is -4.5 m; every span must be longer than 0."));
    editSpan(2, "4");
    QCOMPARE(window->Rows().size(), std::size_t(5 * (3 * 5 + 4 * 4)));
    QCOMPARE(part<QLabel>("lblStatus")->text(), QString());
}

QTEST_MAIN(CombinationsWindowTest)
#include "CombinationsWindowTest.moc"
