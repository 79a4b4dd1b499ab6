/*
 * Checks that a frame keeps its values on the way between the main window and a file, and that
 * unsaved work is not lost without a question. The tests act through keys, dialogs, drops or
 * OpenFile, then compare the fixture's model and document, the input boxes, the caption and the
 * file on disk. A modal window is answered by a WhenModal set up before the action that opens it,
 * because that action returns only when the window has closed. A test that goes on after closing
 * the main window shows it again and waits until it is active.
 */
#include "elastic/ComparisonTable.h"
#include "elastic/ElasticSolver.h"
#include "framefile/FrameFile.h"
#include "gui/FileDialogs.h"
#include "gui/GuiTestSupport.h"
#include "support/Files.h"
#include "ui/UElastic.h"
#include "widgets/HandlerGuard.h"
#include "widgets/SaveFileDialog.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>

using namespace kestrum;

namespace {

// The two forms of load are mixed on purpose: a list for the first entry and one number for the
// second. In the model, counted from 1, the second index of BeamLoad picks the entry and the first
// the place in its list, so BeamLoad[2][1] is 1600 and BeamLoad[1][2] is 2000.
const std::string SmallFrame = R"({"columnLines": 3, "storeys": 2, "spanLengths": [5, 6.5],
    "storeyHeights": 3.2, "loads": [[1500, 1600], 2000],
    "sections": {"E": 2.5e9, "axialDeformation": false}})";

} // namespace

// The fixture's windows are new for each test and data row. Files are not shared either: a test
// that needs some makes its own temporary folder, which is deleted when the test returns.
class FrameFilesTest : public QObject, private MainWindowFixture {
    Q_OBJECT

private slots:
    // Closing the main window is part of these tests; the test goes on after it.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() { showWindows(); }
    void cleanup() { closeWindows(); }

    void savedFrameOpensAsItWas();
    void openingSetsTheInputsWithoutRewritingTheSpans();
    void aBadFileChangesNothing_data();
    void aBadFileChangesNothing();
    void unsavedChangesAreAskedAboutBeforeTheyAreLost();
    void aFrameNeverInAFileIsAskedAboutOnceEdited();
    void aDroppedFrameFileIsOpened();
    void theCaptionMarksUnsavedChanges();
    void theElasticCheckUsesAndEditsTheFramesSections();
    void theMenuBarHoldsTheFileAndHelpCommands();

private:
    // Opens path through Ctrl+O and the open dialog.
    void openThroughDialog(const QString& path) {
        // The function runs while the key press is still being handled, so by the time press()
        // returns the file has been opened or refused and the caller can check the outcome at
        // once.
        const WhenModal<QFileDialog> open([&](QFileDialog* dialog) {
            QCOMPARE(dialog->windowTitle(), QString("Open Frame"));
            chooseFile(dialog, path);
        });
        press(QKeySequence::Open);
        QVERIFY(open.acted());
    }
    // The whole model as one text, so a single comparison covers counts, lengths, heights and
    // loads. It is given the model alone; the sections belong to the document and are checked
    // separately.
    std::string inputs() const { return FrameFileText(model); }
    // The caption as the window system shows it, the unsaved-changes mark resolved.
    QString caption() const { return main->windowHandle()->title(); }
};

void FrameFilesTest::savedFrameOpensAsItWas() {
    QTemporaryDir dir;
    // The preview's own actions, by object name and in order.
    const QStringList menu = [&] {
        QStringList names;
        for (QAction* action : child<QWidget>("pbPreview")->actions())
            names << action->objectName();
        return names;
    }();
    QCOMPARE(menu, (QStringList{"Open1", "Save1", "SaveAs1"}));

    setCounts(3, 2);
    // Indices count from 1: three column lines have two spans, so this is the last one. The three
    // values differ from their neighbours, so a value saved in the wrong place would show in the
    // text.
    model.SpanLength[2] = 6.25; // as the editors would set them
    model.StoreyHeight[1] = 3.5;
    model.BeamLoad[2][1] = 1234.5;
    // Kept for two uses: to compare with the first save, and to put that content back into the
    // file further down.
    const std::string saved = inputs();

    // The first save asks for the name; the suffix is added.
    const WhenModal<SaveFileDialog> save([&](SaveFileDialog* dialog) {
        QCOMPARE(dialog->windowTitle(), QString("Save Frame"));
        // Given without a suffix; the caption and the file read below must both say frame.json.
        chooseFile(dialog, dir.filePath("frame"));
    });
    press(QKeySequence::Save);
    QVERIFY(save.acted());
    QCOMPARE(caption(), QString("Kestrum Project - frame.json"));
    QCOMPARE(ReadFile(dir.filePath("frame.json").toStdString()), saved);

    // Changes the frame so that the second save has to write a different text from the first.
    setCounts(6, 7);
    model.BeamLoad[2][1] = 1.0;
    press(QKeySequence::Save); // to the same file, without a dialog
    QCOMPARE(ReadFile(dir.filePath("frame.json").toStdString()), inputs());

    // After this the document belongs to other.json, and the frame in the window has no unsaved
    // changes.
    const WhenModal<SaveFileDialog> saveAs(
        [&](SaveFileDialog* dialog) { chooseFile(dialog, dir.filePath("other.json")); });
    press(QKeySequence("Ctrl+Shift+S"));
    QVERIFY(saveAs.acted());
    QCOMPARE(caption(), QString("Kestrum Project - other.json"));

    // frame.json still holds the second save, with 6 column lines and 7 storeys. Putting the first
    // text back makes the opened frame differ from the one in the window, so the comparison shows
    // that it was really read.
    WriteFile(dir.filePath("frame.json").toStdString(), saved);
    openThroughDialog(dir.filePath("frame.json"));
    QCOMPARE(inputs(), saved);
    QCOMPARE(caption(), QString("Kestrum Project - frame.json"));
}

void FrameFilesTest::openingSetsTheInputsWithoutRewritingTheSpans() {
    QTemporaryDir dir;
    const QString path = dir.filePath("small.json");
    WriteFile(path.toStdString(), SmallFrame);
    model.BeamMomentPos[1][1] = 99; // results of an earlier analysis go with the old frame
    main->OpenFile(path);

    QCOMPARE(child<SpinEdit>("seX")->value(), 3);
    QCOMPARE(child<SpinEdit>("seY")->value(), 2);
    QCOMPARE(child<QLineEdit>("edX")->text(), QString("5"));   // the first of unequal spans
    QCOMPARE(child<QLineEdit>("edY")->text(), QString("3.2")); // the common height
    // The edit box shows only 5, yet the spans stay 5 and 6.5: filling in the box must not spread
    // its value over all of them, as an edit by the user may.
    QCOMPARE(model.SpanLength[1], 5.0);
    QCOMPARE(model.SpanLength[2], 6.5);
    // One number in the file stands for every storey, so the second has it too.
    QCOMPARE(model.StoreyHeight[2], 3.2);
    // The second value of the first entry's list, then the single number that serves for the whole
    // second entry.
    QCOMPARE(model.BeamLoad[2][1], 1600.0);
    QCOMPARE(model.BeamLoad[1][2], 2000.0);
    // The 99 set before opening is gone.
    QCOMPARE(model.BeamMomentPos[1][1], 0.0);

    // A save keeps the file's sections; the inputs' text is the writer's.
    press(QKeySequence::Save);
    const FrameFileContent saved = ReadFrameFile(ReadFile(path.toStdString()), "");
    QCOMPARE(FrameFileText(saved.Frame), inputs());
    // A file may come without sections, so their presence is checked first; a failed QVERIFY
    // returns before the values are read.
    QVERIFY(saved.Sections);
    QCOMPARE(saved.Sections->E, 2.5e9);
    QVERIFY(!saved.Sections->AxialDeformation);
}

// A null text, unlike an empty one, means that no file is written at all.
void FrameFilesTest::aBadFileChangesNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");   // none: the file does not exist
    QTest::addColumn<QString>("reason"); // as the box shows it
    QTest::newRow("no such file") << "missing.json" << QString() << "No such file or directory.";
    // The column can be counted: in the second line two spaces and the nine characters of
    // "storeys" with its quotes fill columns 1 to 11, a space is column 12, and the 2 found in
    // place of the colon is column 13.
    QTest::newRow("broken JSON") << "broken.json"
                                 << "{\"columnLines\": 3,\n  \"storeys\" 2}"
                                 << "line 2, column 13: syntax error while parsing object "
                                    "separator - unexpected number literal; expected ':'";
    // Correct JSON with a count one above the limit of 20, so the refusal comes from the check of
    // the values and names the field.
    QTest::newRow("count too large")
        << "large.json"
        << R"({"columnLines": 21, "storeys": 2, "spanLengths": 4, "storeyHeights": 3, "loads": 1})"
        << "columnLines: must be a whole number from 2 to 20.";
}

void FrameFilesTest::aBadFileChangesNothing() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (!text.isNull())
        WriteFile(path.toStdString(), text.toStdString());
    // Counts that neither the start-up frame nor a test file has. They also leave unsaved changes,
    // and the single box expected below means that the file is refused without a question about
    // them.
    setCounts(5, 3);
    const std::string before = inputs();

    CaughtErrorBoxes boxes;
    // Called directly, OpenFile has no event handler around it, so RunGuarded is what turns its
    // failure into the same error box.
    if (text.isNull()) // the dialog takes no missing file; the command line does
        RunGuarded([&] { main->OpenFile(path); });
    else
        openThroughDialog(path);
    // Exactly one box, with the full path ahead of the reason.
    QCOMPARE(boxes.texts, QStringList{path + ": " + reason});
    QCOMPARE(inputs(), before);
    QCOMPARE(child<SpinEdit>("seX")->value(), 5);
    // No file name has been taken over, and the edit is still marked as unsaved.
    QCOMPARE(caption(), QString("Kestrum Project*"));
}

void FrameFilesTest::unsavedChangesAreAskedAboutBeforeTheyAreLost() {
    QTemporaryDir dir;
    const QString first = dir.filePath("first.json"), second = dir.filePath("second.json");
    WriteFile(first.toStdString(), SmallFrame);
    WriteFile(second.toStdString(), SmallFrame);
    main->OpenFile(first);
    QVERIFY(main->close()); // unchanged: no question
    main->show();
    QVERIFY(QTest::qWaitForWindowActive(main));

    // Runs act with a question expected and answered. The flag is set inside the box's function,
    // so an act that goes through without asking fails here.
    const auto answering = [&](QMessageBox::StandardButton answer,
                               const std::function<void()>& act) {
        bool asked = false;
        const WhenModal<QMessageBox> question([&](QMessageBox* box) {
            asked = true;
            QCOMPARE(box->text(), QString("Save changes to the frame?"));
            box->button(answer)->click();
        });
        act();
        QVERIFY(asked);
    };
    // The file has 3 column lines, so this is a real change.
    child<SpinEdit>("seX")->setValue(4);
    answering(QMessageBox::Cancel, [&] { main->OpenFile(second); });
    // second.json has 3 column lines, so 4 shows that it was not opened.
    QCOMPARE(model.AxisCount, 4); // still the changed frame
    // close() returns false when the window refuses, which is what Cancel must lead to.
    answering(QMessageBox::Cancel, [&] { QVERIFY(!main->close()); });
    QVERIFY(main->isVisible());

    // The frame already has a file, so Save writes to first.json without asking for a name and the
    // window then closes.
    answering(QMessageBox::Save, [&] { QVERIFY(main->close()); });
    QCOMPARE(ReadFrameFile(ReadFile(first.toStdString()), "").Frame.AxisCount, 4);

    main->show();
    QVERIFY(QTest::qWaitForWindowActive(main));
    // Edited again after the save, from 2 storeys to 6; Discard must close the window and leave
    // the 2 in the file.
    child<SpinEdit>("seY")->setValue(6);
    answering(QMessageBox::Discard, [&] { QVERIFY(main->close()); });
    QCOMPARE(ReadFrameFile(ReadFile(first.toStdString()), "").Frame.StoreyCount, 2);
}

// Started and closed without an edit, the program closes at once; typed work is asked about.
void FrameFilesTest::aFrameNeverInAFileIsAskedAboutOnceEdited() {
    // No answer is prepared here, as an untouched start-up frame must close without a question.
    QVERIFY(main->close());
    main->show();
    QVERIFY(QTest::qWaitForWindowActive(main));
    setCounts(7, 8);
    QCOMPARE(caption(), QString("Kestrum Project*"));
    bool asked = false;
    const WhenModal<QMessageBox> question([&](QMessageBox* box) {
        asked = true;
        QCOMPARE(box->text(), QString("Save changes to the frame?"));
        box->button(QMessageBox::Discard)->click();
    });
    // Discard lets the closing go on, so close() returns true and the window is gone, although the
    // frame never had a file.
    QVERIFY(main->close());
    QVERIFY(asked);
    QVERIFY(!main->isVisible());
}

void FrameFilesTest::aDroppedFrameFileIsOpened() {
    QTemporaryDir dir;
    const QString path = dir.filePath("dropped.json");
    WriteFile(path.toStdString(), SmallFrame);
    QMimeData data;
    // A file manager hands over files as a list of URLs, so the path is given in that form.
    data.setUrls({QUrl::fromLocalFile(path)});
    // The window takes the drop only after it has accepted the drag's entry.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main, &drop);
    // Polls until the frame arrives, so it may also be opened after the drop event has been
    // handled.
    QTRY_COMPARE(model.AxisCount, 3);
    QCOMPARE(model.SpanLength[2], 6.5);
    QCOMPARE(caption(), QString("Kestrum Project - dropped.json"));
}

void FrameFilesTest::theCaptionMarksUnsavedChanges() {
    QTemporaryDir dir;
    const QString path = dir.filePath("small.json");
    WriteFile(path.toStdString(), SmallFrame);
    QCOMPARE(caption(), QString("Kestrum Project"));
    setCounts(5, 3);
    QCOMPARE(caption(), QString("Kestrum Project*")); // changed since start-up
    // The mark follows from comparing the frame with its starting or saved state, not from a
    // record that something was edited: setting the start-up counts 4 and 5 again takes it away.
    setCounts(4, 5);
    QCOMPARE(caption(), QString("Kestrum Project")); // back as it started
    main->OpenFile(path);
    QCOMPARE(caption(), QString("Kestrum Project - small.json"));
    // The same rule for a frame from a file, which is compared with what the file holds: 3.2 to
    // 3.5 sets the mark, and back to 3.2 clears it.
    child<QLineEdit>("edY")->setText("3.5");
    QCOMPARE(caption(), QString("Kestrum Project - small.json*"));
    child<QLineEdit>("edY")->setText("3.2"); // back as saved
    QCOMPARE(caption(), QString("Kestrum Project - small.json"));

    // A copy, so the document notices nothing until SetSections hands the changed values back.
    ElasticSections sections = document.Sections();
    sections.ColumnInertia *= 2;
    document.SetSections(sections); // as the elastic check does
    QCOMPARE(caption(), QString("Kestrum Project - small.json*"));
    press(QKeySequence::Save);
    QCOMPARE(caption(), QString("Kestrum Project - small.json"));
    // The doubled inertia must be in the file itself, not only in the document.
    QCOMPARE(ReadFrameFile(ReadFile(path.toStdString()), "").Sections->ColumnInertia,
             sections.ColumnInertia);
}

// The window solves with the file's sections, as the batch tool does, and its edits belong to the
// frame: the caption marks them, the next opening shows them, and a new file brings its own.
void FrameFilesTest::theElasticCheckUsesAndEditsTheFramesSections() {
    QTemporaryDir dir;
    const QString path = dir.filePath("small.json"), other = dir.filePath("other.json");
    WriteFile(path.toStdString(), SmallFrame);
    WriteFile(other.toStdString(),
              R"({"columnLines": 2, "storeys": 1, "spanLengths": 4, "storeyHeights": 3,
                         "loads": 1000})");
    main->OpenFile(path);
    // The modulus each elastic window shows on opening, collected over the three checks and
    // compared at the end.
    QStringList modulusShown;
    // Opens the analysis and from it the elastic check, as a user would, and optionally types a
    // new modulus. The two windows are nested, so the inner WhenModal is set up inside the outer
    // one's function: the click returns only after both have closed, the elastic window first.
    const auto check = [&](const char* typed) {
        const WhenModal<TfrmAnalys> analysis([&](TfrmAnalys* results) {
            QVERIFY(QTest::qWaitForWindowActive(results));
            const WhenModal<TfrmElastic> elastic([&](TfrmElastic* window) {
                QVERIFY(QTest::qWaitForWindowActive(window));
                // Solved here from the document's sections and set beside the window's rows, so a
                // window that used other sections would differ.
                const ElasticResults expected = SolveElastic(model, document.Sections());
                const std::vector<ComparisonRow> rows =
                    ComparisonRows(CompareWithApproximate(model, expected), expected);
                // Equal sizes are established first, as the loop uses one index for both lists.
                QCOMPARE(window->Rows().size(), rows.size());
                for (std::size_t i = 0; i < rows.size(); ++i)
                    QCOMPARE(window->Rows()[i].Elastic, rows[i].Elastic);
                auto* e = window->findChild<QLineEdit*>("edE");
                modulusShown << e->text();
                // An empty string means look only and type nothing.
                if (*typed) {
                    // With the old text selected, the first key replaces it; otherwise the digits
                    // would be added to those already there.
                    e->selectAll();
                    QTest::keyClicks(e, typed);
                }
                window->reject();
            });
            results->findChild<QAction*>("Elastic1")->trigger();
            QVERIFY(elastic.acted());
            results->findChild<QAction*>("Close1")->trigger();
        });
        child<QPushButton>("btnAnalys")->click();
        QVERIFY(analysis.acted());
    };
    // The window is rejected after the typing, yet the new modulus must be in the document: edits
    // take effect as they are typed.
    check("3e9");
    QCOMPARE(document.Sections().E, 3e9);
    QVERIFY(!document.Sections().AxialDeformation); // the file's, kept
    QCOMPARE(caption(), QString("Kestrum Project - small.json*"));
    check("");
    // The typed modulus is an unsaved change to the frame, so opening another file has to ask
    // first.
    const WhenModal<QMessageBox> discard(
        [](QMessageBox* box) { box->button(QMessageBox::Discard)->click(); });
    main->OpenFile(other);
    QVERIFY(discard.acted());
    check("");
    // First the file's 2.5e9, then the typed 3e9 kept by the document, and last the default, as
    // other.json gives no sections. The box writes the numbers out in full, whatever way they were
    // typed.
    QCOMPARE(modulusShown, (QStringList{"2500000000", "3000000000", "2100000000"}));
}

void FrameFilesTest::theMenuBarHoldsTheFileAndHelpCommands() {
    // Each line is the entry's text, with a tab and the shortcut if it has one. A separator has
    // neither and gives an empty string, so the expected lists also fix where the groups divide.
    const auto texts = [](QMenu* menu) {
        QStringList names;
        for (QAction* action : menu->actions())
            names << action->text() + (action->shortcut().isEmpty()
                                           ? QString()
                                           : "\t" + action->shortcut().toString());
        return names;
    };
    QCOMPARE(texts(child<QMenu>("File1")),
             (QStringList{"&New\tCtrl+N", "&Open...\tCtrl+O", "Open &Recent", "&Save\tCtrl+S",
                          "Save &As...\tCtrl+Shift+S", "", "E&xport report...\tCtrl+R",
                          "&Print...\tCtrl+P", "", "&Quit\tCtrl+Q"}));
    QCOMPARE(texts(child<QMenu>("Help1")),
             (QStringList{"&User guide\tF1", "", "&About Kestrum..."}));

    // The report of a frame not yet analysed is of its results all the same.
    QTemporaryDir dir;
    // Again the name is typed without a suffix, and .pdf must be added.
    const WhenModal<SaveFileDialog> exportReport([&](SaveFileDialog* dialog) {
        QCOMPARE(dialog->windowTitle(), QString("Export Report"));
        chooseFile(dialog, dir.filePath("report"));
    });
    press(QKeySequence("Ctrl+R"));
    QVERIFY(exportReport.acted());
    // A PDF file begins with these characters, so this tells a real document from an empty or
    // wrongly written file.
    QVERIFY(ReadFile(dir.filePath("report.pdf").toStdString()).starts_with("%PDF"));
    // No analysis was started by hand, so the shear in the model shows that the export ran one
    // first.
    QCOMPARE(model.BeamShear[1][1], 2000.0);

    const WhenModal<QMessageBox> about([](QMessageBox* box) {
        // The macro is a string literal, joined to the one before it by the compiler.
        QVERIFY(box->text().contains("Kestrum " KESTRUM_VERSION));
        QVERIFY(box->text().contains("licence"));
        box->accept();
    });
    // About is the last entry of the Help menu, as the list checked above has it.
    child<QMenu>("Help1")->actions().back()->trigger();
    QVERIFY(about.acted());
}

// Provides main() and the QApplication the widgets need; the moc output is included below because
// the class is declared in this .cpp file.
QTEST_MAIN(FrameFilesTest)
#include "FrameFilesTest.moc"
