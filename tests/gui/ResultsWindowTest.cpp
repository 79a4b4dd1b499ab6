// Drives the results window through the main window's "Start Analys...": what it shows, how it
// closes, what Ctrl+C copies and what "&Save..." writes.

#include "gui/FileDialogs.h"
#include "gui/GuiTestSupport.h"
#include "results/ResultsTable.h"
#include "support/Files.h"
#include "support/SocketFile.h"
#include "support/TestFrames.h"
#include "ui/UAnalys.h"
#include "widgets/SaveFileDialog.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextDocumentFragment>

using namespace kestrum;

// Qt Test runs init before each test and cleanup after it, so each test starts by showing the
// windows again. A test hands openResultsAnd a lambda that works on the open results window and
// ends by triggering Close1; what the window left behind in the model, the clipboard or a file is
// checked afterwards. One test builds and fills a TfrmAnalys itself, to choose texts that an
// ordinary analysis would not give. The save dialog is modal, so a WhenModal has to exist before
// Save1 is triggered.
class ResultsWindowTest : public QObject, private MainWindowFixture {
    Q_OBJECT

private slots:
    void init() { showWindows(); }
    void cleanup() { closeWindows(); }

    void analysisShowsTheResultsModally();
    void copyGivesTheNumbersWithoutTheirNames();
    void saveWritesTheExactFile();
    void cancelledSaveWritesNothing();
    void failedSaveKeepsTheWindowOpen();
    void saveProposesTheLastConfirmedName();
    void columnsFitTheirLongestTextAtEachFill();
    void warnsOfAFrameWithALengthOfZeroOrLess();
};

void ResultsWindowTest::analysisShowsTheResultsModally() {
    openResultsAnd([](TfrmAnalys* window) {
        QCOMPARE(window->windowTitle(), QString("Analysis Output Result (UNITS = Kg-m)"));
        auto* grid = window->findChild<StringGrid*>("sgOut");
        // The eight columns are one for the storey, four column lines and the three spans between
        // them. The 26 rows are a header and five rows for each of five storeys.
        QCOMPARE(grid->table().ColCount(), 8);
        QCOMPARE(grid->table().RowCount(), 26);
        // Cells are counted from zero, column first, so (7, 25) is the last cell of the table.
        QCOMPARE(grid->table().Cell(7, 25), std::string("M=-3600"));
        QTest::keyClick(window, Qt::Key_Escape); // no cancel button to answer it
        QVERIFY(window->isVisible());
        window->findChild<QAction*>("Close1")->trigger();
    });
    // The analysis also leaves its results in the fixture's model. The first index is the column
    // line and the second the storey, both counted from 1.
    QCOMPARE(model.ColumnAxial[2][5], 20000.0);
}

// A block of a column line and the span beside it, storey 1: every kind of result once.
void ResultsWindowTest::copyGivesTheNumbersWithoutTheirNames() {
    // Both are filled while the window is open and compared after it has closed. A failing
    // QCOMPARE returns only from the function it stands in, so inside the lambda it would skip the
    // Close1 below it.
    QRect selected;
    std::string shown;
    openResultsAnd([&](TfrmAnalys* window) {
        auto* grid = window->findChild<StringGrid*>("sgOut");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(1, 1).center());
        // One step right and four down stretch the clicked cell to columns 1 to 2 and rows 1 to 5,
        // which as a QRect is left 1, top 1, width 2, height 5.
        pressKeys("Shift+Right Shift+Down Shift+Down Shift+Down Shift+Down Ctrl+C");
        selected = grid->selection();
        shown = grid->cell(2, 1);
        window->findChild<QAction*>("Close1")->trigger();
    });
    QCOMPARE(selected, QRect(1, 1, 2, 5));
    // Each row is two cells with a tab between them, and an empty cell leaves nothing on its side
    // of the tab. Row 1 has an empty column cell and "M-=720" in the span, which gives "\t720";
    // row 4 has its value in the column line, which gives "2000\t".
    QCOMPARE(QApplication::clipboard()->text(), QString("\t720\n"
                                                        "\t1280\n"
                                                        "\t2000\n"
                                                        "2000\t\n"
                                                        "720\t\n"));
    QCOMPARE(shown, std::string("M-=720")); // the screen keeps the names
}

void ResultsWindowTest::saveWritesTheExactFile() {
    QTemporaryDir dir;
    openResultsAnd([&](TfrmAnalys* window) {
        // Triggering Save1 returns only when the dialog has closed, so the action that answers the
        // dialog is queued first and stays alive in this scope until then.
        const WhenModal<SaveFileDialog> save([&](SaveFileDialog* dialog) {
            QCOMPARE(dialog->windowTitle(), QString("Save Output Result"));
            QCOMPARE(dialog->defaultSuffix(), QString("TXT"));
            // The name is typed without an extension; the dialog's default suffix makes it
            // result.TXT, in capitals, which matters when the file is read back on a
            // case-sensitive file system.
            chooseFile(dialog, dir.filePath("result"));
        });
        window->findChild<QAction*>("Save1")->trigger();
        window->findChild<QAction*>("Close1")->trigger();
    });
    const std::string saved = ReadFile(dir.filePath("result.TXT").toStdString());
    // 26 rows of eight 12-character fields, each row ended by CR LF: 26 * (8 * 12 + 2) = 2548.
    QCOMPARE(saved.size(), 2548u);
    // The corner cell is blank, and the number of the first column line is set to the right of its
    // 12-character field.
    QVERIFY(saved.starts_with(std::string(12, ' ') + std::string(11, ' ') + "1"));
    QVERIFY(saved.ends_with("M=-3600\r\n"));
}

void ResultsWindowTest::cancelledSaveWritesNothing() {
    QTemporaryDir dir;
    openResultsAnd([&](TfrmAnalys* window) {
        const WhenModal<SaveFileDialog> save([&](SaveFileDialog* dialog) {
            // A name is typed before cancelling, so the test shows that it is the confirmation,
            // not the typed name, that leads to a file.
            typeFileName(dialog, dir.filePath("result.txt"));
            dialog->reject();
        });
        window->findChild<QAction*>("Save1")->trigger();
        window->findChild<QAction*>("Close1")->trigger();
    });
    // The whole directory is checked, so a file written under a name with another suffix would be
    // noticed too.
    QVERIFY(QDir(dir.path()).isEmpty());
}

void ResultsWindowTest::failedSaveKeepsTheWindowOpen() {
    QTemporaryDir dir;
    const QString target = dir.filePath("busy.txt");
    // A socket's path exists like a file's but cannot be opened as one: the system answers ENXIO,
    // "No such device or address". Unlike a write-protected file, this also fails when the tests
    // run as root.
    const SocketFile socket(target.toStdString());
    QVERIFY(socket.bound());
    CaughtErrorBoxes boxes;
    bool stillOpen = false;
    openResultsAnd([&](TfrmAnalys* window) {
        const WhenModal<SaveFileDialog> save([&](SaveFileDialog* dialog) {
            typeFileName(dialog, target);
            // Accepting an existing name opens a second modal window inside accept(), so its
            // answer is queued before that call. The outer WhenModal stopped its timer before
            // running this action, so it does not poll while the question is open.
            const WhenModal<QMessageBox> replace(
                [&](QMessageBox* question) { // replace the existing file?
                    question->button(QMessageBox::Yes)->click();
                });
            dialog->accept();
        });
        window->findChild<QAction*>("Save1")->trigger();
        // Read between the failed save and Close1, the only moment that tells whether the error
        // closed the window.
        stillOpen = window->isVisible();
        window->findChild<QAction*>("Close1")->trigger();
    });
    QVERIFY(stillOpen);
    QCOMPARE(boxes.texts,
             QStringList{"Cannot create file \"" + target + "\". No such device or address."});
}

void ResultsWindowTest::saveProposesTheLastConfirmedName() {
    QTemporaryDir dir;
    QStringList proposed;
    // Runs one save from start to end. The proposed path is recorded before typeFileName replaces
    // it, and confirm decides whether the dialog is accepted or rejected.
    const auto saveAs = [&](TfrmAnalys* window, const QString& typed, bool confirm) {
        const WhenModal<SaveFileDialog> save([&, typed, confirm](SaveFileDialog* dialog) {
            proposed << dialog->directory().filePath(
                dialog->findChild<QLineEdit*>("fileNameEdit")->text());
            typeFileName(dialog, typed);
            confirm ? dialog->accept() : dialog->reject();
        });
        window->findChild<QAction*>("Save1")->trigger();
    };
    openResultsAnd([&](TfrmAnalys* window) {
        saveAs(window, dir.filePath("typed-then-cancelled.txt"), false);
        saveAs(window, dir.filePath("kept.Txt"), true); // a name with its own extension keeps it
        saveAs(window, dir.filePath("other"), false);
        saveAs(window, dir.filePath("other"), false);
        window->findChild<QAction*>("Close1")->trigger();
    });
    QCOMPARE(proposed.size(), 4);
    // Each entry is what the dialog offered before that save's own name was typed. The first
    // cancelled name therefore does not appear in proposed[1], the confirmed kept.Txt appears in
    // proposed[2], and cancelling "other" leaves it in place for proposed[3].
    QCOMPARE(proposed[0], QDir::current().filePath("Kestrum-Output"));
    QCOMPARE(proposed[1], QDir::current().filePath("Kestrum-Output"));
    QCOMPARE(proposed[2], dir.filePath("kept.Txt"));
    QCOMPARE(proposed[3], dir.filePath("kept.Txt"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"kept.Txt"});
}

// Texts cut at a fixed width would read as other numbers: M-=1640.2, M=-10135., M+=1.62E3. The
// columns take their longest text, never narrower than the default; the file stays as it was.
void ResultsWindowTest::columnsFitTheirLongestTextAtEachFill() {
    // Two column lines and one storey make a table of four columns and six rows. The results are
    // set by hand and not analysed, so each text's length is known.
    FrameModel frame = StartUpFrame(2, 1);
    frame.BeamMomentNeg[1][1] = 1640.25;
    frame.BeamMomentPos[1][1] = 1.62e301;
    frame.BeamShear[1][1] = 2000;
    frame.ColumnAxial[1][1] = frame.ColumnAxial[2][1] = 2000;
    frame.ColumnMoment[1][1] = -10135.125;
    frame.ColumnMoment[2][1] = 10135.125;
    TfrmAnalys window;
    auto* grid = window.findChild<StringGrid*>("sgOut");
    const auto showFilled = [&](const FrameModel& m) {
        FillResultsTable(m, window.Table());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    };
    showFilled(frame);
    for (int col = 0; col < grid->colCount(); ++col) {
        // Two lower limits hold for each column: the default width, and the width of each of its
        // texts in the grid's own font plus the offset at which the text starts.
        QVERIFY(grid->colWidth(col) >= StringGrid::defaultColWidth);
        for (int row = 0; row < grid->rowCount(); ++row) {
            const QString text = cellText(grid, col, row);
            const int textOffset = 2; // where the grid starts a cell's text
            QVERIFY2(grid->cellRect(col, row).width() >=
                         textOffset + grid->fontMetrics().horizontalAdvance(text),
                     qPrintable(text));
        }
    }
    QCOMPARE(cellText(grid, 2, 2), QString("M+=1.62E301"));

    QTemporaryDir dir;
    const WhenModal<SaveFileDialog> save(
        [&](SaveFileDialog* dialog) { chooseFile(dialog, dir.filePath("long.txt")); });
    window.findChild<QAction*>("Save1")->trigger();
    const std::string blank(12, ' ');
    // Four fields of 12 characters to a line, with texts set to the right. "M=-10135.125" has
    // exactly 12 characters and so fills its field without a leading blank.
    const std::string lines[] = {
        blank + "           1           -           2",
        "           1" + blank + "  M-=1640.25" + blank,
        blank + blank + " M+=1.62E301" + blank,
        blank + blank + "     V =2000" + blank,
        blank + "      P=2000" + blank + "      P=2000",
        blank + "M=-10135.125" + blank + " M=10135.125",
    };
    std::string expected;
    for (const std::string& line : lines)
        expected += line + "\r\n";
    QCOMPARE(ReadFile(dir.filePath("long.txt").toStdString()), expected);
    window.hide();

    // The next fill, of short texts only, takes the default width again.
    showFilled(Analysed(StartUpFrame()));
    // Equality here, where the first fill was allowed more: a column that was widened for a long
    // text has to shrink again in the same window.
    for (int col = 0; col < grid->colCount(); ++col)
        QCOMPARE(grid->colWidth(col), StringGrid::defaultColWidth);
}

// The results of a span typed as -4.5 m in "Edit Grid..." are computed as they always were, and
// the window says above them that they describe no frame; a sound frame's window has no such line.
void ResultsWindowTest::warnsOfAFrameWithALengthOfZeroOrLess() {
    struct Warning {
        bool found = false, shown = false, aboveTable = false;
        QString text;
    };
    // Read while the window is open, checked once it is closed.
    const auto analyse = [this] {
        Warning w;
        openResultsAnd([&](TfrmAnalys* window) {
            const auto* label = window->findChild<QLabel*>("lblWarning");
            // Kept apart from shown, because a label that is missing altogether would otherwise
            // pass as one that is hidden.
            w.found = label != nullptr;
            if (label && label->isVisible()) {
                w.shown = true;
                // The label's text may hold markup, so it is turned into plain text before its
                // wording is compared.
                w.text = QTextDocumentFragment::fromHtml(label->text()).toPlainText();
                w.aboveTable = label->geometry().bottom() <
                               window->findChild<StringGrid*>("sgOut")->geometry().top();
            }
            window->findChild<QAction*>("Close1")->trigger();
        });
        return w;
    };
    Warning w = analyse();
    QVERIFY(w.found);
    QVERIFY(!w.shown);
    editSpan(2, "-4.5");
    w = analyse();
    QVERIFY(w.shown && w.aboveTable);
    QCOMPARE(w.text, QString("Span 2 is -4.5 m: the results describe no real frame."));
    // The shear keeps the sign of the length. A 4 m span gives 2000, or 500 for each metre, and
    // -4.5 * 500 = -2250.
    QCOMPARE(model.BeamShear[2][1], -2250.0); // computed as the frame stands
    // With a positive length again the warning has to go, so it must follow the frame of each
    // analysis and not stay once shown.
    editSpan(2, "4");
    QVERIFY(!analyse().shown);
}

QTEST_MAIN(ResultsWindowTest)
#include "ResultsWindowTest.moc"
