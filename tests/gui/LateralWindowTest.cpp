// The lateral analysis window: the method switch, the worst ratios, the CSV it saves, a refused
// frame and a frame without lateral loads, and its opening from the main window's Lateral menu.

#include "elastic/ElasticSolver.h"
#include "gui/FileDialogs.h"
#include "gui/GuiTestSupport.h"
#include "gui/TableViews.h"
#include "lateral/LateralCsv.h"
#include "lateral/LateralMethods.h"
#include "support/TestFrames.h"
#include "ui/ULateral.h"
#include "widgets/SaveFileDialog.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>

using namespace kestrum;

namespace {

// The start-up frame with 1000 kg at every level.
FrameModel loadedFrame() {
    // LateralLoad counts from 1, so the loop fills levels 1 to StoreyCount; with five storeys the
    // frame carries 5000 kg in all, and the rest of the start-up frame stays as it was.
    FrameModel f = StartupFrame();
    for (int k = 1; k <= f.StoreyCount; ++k)
        f.LateralLoad[k] = 1000;
    return f;
}

// What the window should show and save for the frame by the method, with the default sections.
struct Expected {
    LateralResults quick;
    ElasticResults elastic;
    LateralComparison comparison;
    Expected(const FrameModel& f, LateralMethod method) {
        quick = SolveLateral(f, method);
        ElasticSolver solver;
        // The sections must be the same ElasticSections{} that init() gives the window. Other
        // inertias would change the elastic values and the ratios, and the window's rows would no
        // longer match.
        elastic = SolveElasticCases(solver, f, ElasticSections{}).LateralLoads;
        comparison = CompareLateral(quick, elastic);
    }
};

} // namespace

// Most tests work on a window that init() builds by itself, without the main window, and compare
// it with an Expected solved separately from the same frame. Only the test of the menu drops that
// window and calls showWindows(); cleanup() ends both kinds.
class LateralWindowTest : public QObject, private MainWindowFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theMethodSwitchChangesTheValues();
    void showsTheWorstRatioOfEachKind();
    void savesTheChosenMethodAsCsv();
    void aFrameWithoutLateralLoadsShowsZerosAndNoRatio();
    void showsWhyAFrameIsRefused();
    void opensFromTheMainWindowWithTheDocumentsFrame();
    void showsEveryTextWhole();
    void copiesTheSelectedRowsAsTabSeparatedLines();

private:
    // Looks a widget up by object name and type; findChild gives null when either differs, so the
    // names used here must stay the same as in the window.
    template <class T> T* part(const char* name) { return window->findChild<T*>(name); }
    QString summary() { return part<QLabel>("lblSummary")->text(); }
    QString status() { return part<QLabel>("lblStatus")->text(); }
    const QAbstractItemModel* table() { return part<QTableView>("sgLateral")->model(); }
    // Picks the method with the keyboard, as the user would.
    void choose(int method);

    // Optional so that init() can build a new window for each test and a test can destroy it
    // early.
    std::optional<TfrmLateral> window;
};

void LateralWindowTest::init() {
    window.emplace();
    window->SetFrame(loadedFrame(), ElasticSections{});
    window->show();
    // Waits until the window is active, since keyboard focus, which choose() asks for, is given
    // only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(&*window));
}

void LateralWindowTest::cleanup() {
    window.reset();
    closeWindows();
}

void LateralWindowTest::choose(int method) {
    QComboBox* box = part<QComboBox>("cbMethod");
    box->setFocus();
    // Home picks the first entry and End the last, which reaches both methods only while the list
    // has two. With a third entry, End would land on index 2 and the check below would fail for
    // method 1.
    QTest::keyClick(box, method == 0 ? Qt::Key_Home : Qt::Key_End);
    QCOMPARE(box->currentIndex(), method);
}

// Portal gives the interior lines between equal spans no axial force; cantilever does.
void LateralWindowTest::theMethodSwitchChangesTheValues() {
    // Per storey its shear, 3 beams of 5 rows, 4 columns of 4.
    QCOMPARE(window->Rows().size(), std::size_t(5 * 32));
    QCOMPARE(table()->headerData(3, Qt::Horizontal).toString(), QString("Portal"));
    // Row 0 is the storey shear, rows 1 to 15 the three beams and rows 16 to 19 column 1, so
    // column 2 begins at row 20 with its axial force.
    const int column2N = 1 + 15 + 4; // storey 1, column 2, axial force
    QCOMPARE(table()->index(column2N, 2).data().toString(), QString("Axial force N (kg)"));
    QCOMPARE(table()->index(column2N, 3).data().toString(), QString("0"));
    const Expected cantilever(loadedFrame(), LateralMethod::Cantilever);
    choose(1);
    QCOMPARE(table()->headerData(3, Qt::Horizontal).toString(), QString("Cantilever"));
    QCOMPARE(*window->Rows()[column2N].Approximate, cantilever.quick.Column[2][1].N);
    // Shows that the cantilever value really differs from the portal's 0; otherwise the comparison
    // above could pass without the switch having done anything.
    QVERIFY(cantilever.quick.Column[2][1].N != 0);
    QCOMPARE(window->Rows()[column2N].Elastic, cantilever.elastic.Column[2][1].N);
    // Going back must bring the portal values again, so the switch works in both directions.
    choose(0);
    QCOMPARE(table()->index(column2N, 3).data().toString(), QString("0"));
}

void LateralWindowTest::showsTheWorstRatioOfEachKind() {
    for (int method : {0, 1}) {
        choose(method);
        const Expected expected(loadedFrame(),
                                method == 0 ? LateralMethod::Portal : LateralMethod::Cantilever);
        for (int kind = 0; kind < LateralKindCount; ++kind) {
            // The result is empty when a kind has no ratio at all, so it is checked before it is
            // dereferenced. The loaded frame must give one for every kind under both methods.
            const auto worst = FindWorstRatio(expected.comparison, LateralKind(kind));
            QVERIFY(worst);
            const QString line = QString::fromStdString(WorstRatioText(*worst, '.'));
            QVERIFY2(summary().contains(line), qPrintable(summary()));
            // An unsafe ratio is in red in the summary.
            QCOMPARE(summary().contains("color:#b00000\">" + line), worst->Ratio < 0.9);
        }
    }
    choose(0);
    // The portal method gives column 2 an axial force of 0, so its ratio is 0 over the elastic
    // force, the lowest of its kind.
    QVERIFY(summary().contains("Column axial forces: approximate as low as 0.00 of elastic (0 / "));
    // In the table, an unsafe ratio stands out and the other end of a compared moment has none.
    const int column2N = 32 + 1 + 15 + 4; // storey 2, column 2, axial force
    QCOMPARE(table()->index(column2N, 5).data().toString(), QString("0.00"));
    QVERIFY(table()->index(column2N, 5).data(Qt::BackgroundRole).isValid());
    const int column2Top = column2N + 1, column2Bottom = column2N + 2;
    // Holds only when exactly one of the two ends shows the dash: if the top is a dash the left
    // side is true, and the bottom must then be a number. Which end is compared is left open.
    QCOMPARE(table()->index(column2Top, 5).data().toString() == QString::fromUtf8("\u2013"),
             table()->index(column2Bottom, 5).data().toString() != QString::fromUtf8("\u2013"));
    QVERIFY(status().isEmpty());
}

void LateralWindowTest::savesTheChosenMethodAsCsv() {
    choose(1);
    QTemporaryDir dir;
    const WhenModal<SaveFileDialog> save([&](SaveFileDialog* dialog) {
        QCOMPARE(dialog->windowTitle(), QString("Save Lateral Analysis"));
        // The name is chosen without a suffix and the file is looked for as lateral.csv, so saving
        // has to add it.
        chooseFile(dialog, dir.filePath("lateral"));
    });
    QTest::mouseClick(part<QPushButton>("btnSave"), Qt::LeftButton);
    QVERIFY(save.acted());
    QFile file(dir.filePath("lateral.csv"));
    // Opened without the Text flag, so line ends are not translated and the bytes can be compared
    // exactly with LateralCsv's text.
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.startsWith("storey,member,storey_shear_kg,cantilever_m_left_kgm,"));
    const Expected e(loadedFrame(), LateralMethod::Cantilever);
    QCOMPARE(text.toStdString(),
             LateralCsv(LateralMethod::Cantilever, e.quick, e.elastic, e.comparison));
    // One heading line, then for each of the five storeys a line for each of its 3 beams and 4
    // columns: 1 + 5 * 7 = 36.
    QCOMPARE(text.count('\n'), 1 + 5 * 7);
}

void LateralWindowTest::aFrameWithoutLateralLoadsShowsZerosAndNoRatio() {
    window->SetFrame(StartupFrame(), ElasticSections{});
    QVERIFY(status().contains("no lateral loads"));
    QCOMPARE(window->Rows().size(), std::size_t(160));
    for (const ComparisonRow& row : window->Rows()) {
        QCOMPARE(*row.Approximate, 0.0);
        QCOMPARE(row.Elastic, 0.0);
        // With an elastic value of 0 there is nothing to divide by, so Ratio stays empty instead
        // of holding 0 or NaN.
        QVERIFY(!row.Ratio);
    }
    QCOMPARE(summary().count("no ratio"), LateralKindCount);
}

void LateralWindowTest::showsWhyAFrameIsRefused() {
    FrameModel f = loadedFrame();
    f.SpanLength[2] = 0;
    window->SetFrame(f, ElasticSections{});
    const QString message = "Lateral analysis: span 2 is 0 m; every span must be longer than 0.";
    QVERIFY2(status().contains(message), qPrintable(status()));
    // The refused frame must also clear the 160 rows of the frame shown before it; old values
    // beside the refusal would be taken for results.
    QVERIFY(window->Rows().empty());
    QCOMPARE(table()->rowCount(), 0);
    QVERIFY(summary().isEmpty());
    choose(1); // still refused
    QVERIFY(window->Rows().empty());
    {
        CaughtErrorBoxes boxes;
        QTest::mouseClick(part<QPushButton>("btnSave"), Qt::LeftButton);
        // Save puts up the reason in a single error box. Comparing the whole list also fails if a
        // second box appears.
        QCOMPARE(boxes.texts, QStringList{message});
    }
    // A good frame afterwards clears the message and fills the table again, so a refusal leaves
    // nothing behind.
    window->SetFrame(loadedFrame(), ElasticSections{});
    QVERIFY(status().isEmpty());
    QCOMPARE(window->Rows().size(), std::size_t(160));
}

// The window reads the document's frame and sections at each opening.
void LateralWindowTest::opensFromTheMainWindowWithTheDocumentsFrame() {
    // Destroys the window init() made, which leaves the one opened from the menu as the only
    // TfrmLateral.
    window.reset();
    showWindows();
    QAction* entry = child<QAction>("LateralAnalysis1");
    QCOMPARE(entry->text(), QString("Lateral &analysis..."));
    model.LateralLoad[1] = 2000;
    ElasticSections sections;
    // Stiffer columns change how the elastic solution shares the moments, so row 1 matches below
    // only if the document's sections, and not the default ones, reached the window.
    sections.ColumnInertia *= 3;
    document.SetSections(sections);
    const WhenModal<TfrmLateral> opened([&](TfrmLateral* lateral) {
        QCOMPARE(lateral->windowTitle(), QString("Lateral Analysis (UNITS = Kg-m)"));
        ElasticSolver solver;
        const ElasticResults e = SolveElasticCases(solver, model, sections).LateralLoads;
        QCOMPARE(lateral->Rows().size(), std::size_t(160));
        QCOMPARE(*lateral->Rows()[0].Approximate, 2000.0);        // the storey shear
        QCOMPARE(lateral->Rows()[1].Elastic, e.Beam[1][1].MLeft); // with the document's sections
        // Closes the modal window, which lets the key press that opened it return.
        QTest::keyClick(lateral, Qt::Key_Escape);
    });
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    QTest::keyClick(main, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(opened.acted());
}

void LateralWindowTest::showsEveryTextWhole() {
    auto* view = part<QTableView>("sgLateral");
    QCOMPARE(textsCut(view), QStringList());
    // The frame is set again through the callback, so the texts are checked after a second fill
    // and not just after the one in init().
    fillAtALargerFont(&*window, [&] { window->SetFrame(loadedFrame(), ElasticSections{}); });
    QCOMPARE(textsCut(view), QStringList());
}

void LateralWindowTest::copiesTheSelectedRowsAsTabSeparatedLines() {
    auto* view = part<QTableView>("sgLateral");
    // The selection spans columns 0 to 2, yet whole rows of six are copied. Storey 1 is the top
    // one, so its shear is level 1's 1000 kg alone; it has no ratio and its line ends in a tab.
    // For the beam, 250 / 320.312 gives 0.78.
    QCOMPARE(copiedBlock(view, view->model()->index(0, 0), view->model()->index(1, 2)),
             QString("1\tstorey\tStorey shear (kg)\t1000\t1000\t\n"
                     "1\tbeam 1-2\tLeft end moment (kg\u00b7m)\t250\t320.312\t0.78\n"));
}

QTEST_MAIN(LateralWindowTest)
#include "LateralWindowTest.moc"
