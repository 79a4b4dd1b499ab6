/*
 * Edits the frame through the main window's own controls, dialogs and shortcuts, then checks that
 * one undo takes back the whole edit. After a step the tests compare the model, the text of the
 * Undo or Redo action and often the window title, whose asterisk marks unsaved changes. The checks
 * within a test form a chain: each expects the undo stack exactly as the lines before left it, so
 * a step added or moved changes what the later ones should find.
 */
#include "gui/GuiTestSupport.h"
#include "support/Files.h"
#include "ui/ULoadCases.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>

using namespace kestrum;

// Every edit of the frame is one step of the main window's undo stack, named in the Edit menu.
class UndoTest : public QObject, private MainWindowFixture {
    Q_OBJECT

private slots:
    // Qt Test runs init() before and cleanup() after every test function, also when a comparison
    // failed, so no test inherits the windows of another.
    void init() { showWindows(); }
    void cleanup() { closeWindows(); }

    void aCountStepThatResetTheHeightsIsUndoneAndRedone();
    void typingIntoASpacingIsOneStep();
    void anEditorsOkIsOneStepAndItsCancelNone();
    void openingAFileIsUndoneWithItsFile();

private:
    QAction* action(const char* name) { return child<QAction>(name); }
};

void UndoTest::aCountStepThatResetTheHeightsIsUndoneAndRedone() {
    QTemporaryDir dir;
    const QString path = dir.filePath("office.json");
    // The top storey alone differs, 4.2 against 3.3, so that a reset of the heights shows at
    // StoreyHeight[6]; the heights count from 1.
    WriteFile(path.toStdString(), R"({"columnLines": 4, "storeys": 6, "spanLengths": [6, 4.5, 6],
        "storeyHeights": [3.3, 3.3, 3.3, 3.3, 3.3, 4.2], "loads": 2500})");
    main->OpenFile(path);
    QCOMPARE(action("Undo1")->text(), QString("Undo Open office.json"));

    child<SpinEdit>("seY")->setValue(7); // the original's rule: every height from "Space Y"
    QCOMPARE(model.StoreyHeight[6], 3.3);
    QCOMPARE(action("Undo1")->text(), QString("Undo Dir Y 6 \u2192 7"));
    QCOMPARE(main->windowHandle()->title(), QString("Kestrum Project - office.json*"));

    // Undoing the count alone would not do: the step from 6 to 7 storeys overwrote the 4.2 with
    // the 3.3 of "Space Y", and no control still holds it, so the step must restore the heights
    // too. The title loses its asterisk because the frame is again the one opened.
    press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(model.StoreyCount, 6);
    QCOMPARE(model.StoreyHeight[6], 4.2);
    QCOMPARE(child<SpinEdit>("seY")->value(), 6);
    QCOMPARE(child<QLineEdit>("edY")->text(), QString("3.3"));
    QCOMPARE(main->windowHandle()->title(), QString("Kestrum Project - office.json"));
    QCOMPARE(action("Redo1")->text(), QString("Redo Dir Y 6 \u2192 7"));

    // Both redo shortcuts must work. Each round ends with an undo, so the second starts from the
    // same 6 storeys as the first.
    for (const QKeySequence& redo :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}) {
        press(redo);
        QCOMPARE(child<SpinEdit>("seY")->value(), 7);
        QCOMPARE(model.StoreyHeight[6], 3.3);
        action("Undo1")->trigger();
        QCOMPARE(model.StoreyHeight[6], 4.2);
    }
}

void UndoTest::typingIntoASpacingIsOneStep() {
    auto* edX = child<QLineEdit>("edX");
    edX->setFocus();
    // Without the selection the keys would add to the "4" already there instead of replacing it.
    edX->selectAll();
    // Three key presses, the text passing through "4" and "4." on its way to "4.5". The single
    // undo below must lead straight back to 4 and leave the stack empty.
    QTest::keyClicks(edX, "4.5");
    QCOMPARE(model.SpanLength[2], 4.5);
    QCOMPARE(action("Undo1")->text(), QString("Undo Space X 4 \u2192 4.5"));
    action("Undo1")->trigger();
    QCOMPARE(model.SpanLength[2], 4.0);
    QCOMPARE(edX->text(), QString("4"));
    QVERIFY(!action("Undo1")->isEnabled()); // back at start-up: nothing more to undo
    QCOMPARE(main->windowHandle()->title(), QString("Kestrum Project"));
}

void UndoTest::anEditorsOkIsOneStepAndItsCancelNone() {
    openDialog<TfrmW>("btnW", &windows->frmW, [](TfrmW* dialog) {
        // Two cells are changed before the one click that accepts them, and together they may make
        // only one step.
        auto* grid = dialog->findChild<StringGrid*>("sgW");
        typeInCell(grid, 1, 1, "2500");
        typeInCell(grid, 2, 1, "1800");
        QTest::mouseClick(dialog->findChild<QPushButton*>("Button2"), Qt::LeftButton);
    });
    QCOMPARE(model.BeamLoad[2][1], 1800.0);
    QCOMPARE(action("Undo1")->text(), QString("Undo Uniform W"));

    // Load cases writes as the user types; its Cancel puts it all back and leaves no step.
    const auto loadCases = [&](const char* button) {
        // Set up before the action is triggered, since it has to act on the dialog while that is
        // open. Its acted() is checked afterwards because the comparison inside would otherwise be
        // skipped unnoticed if no dialog came up.
        const WhenModal<TfrmLoadCases> edit([&](TfrmLoadCases* dialog) {
            typeInCell(&dialog->sgQ(), 1, 1, "1200");
            QCOMPARE(model.ImposedLoad[1][1], 1200.0);
            QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
        });
        action("LoadCases1")->trigger();
        QVERIFY(edit.acted());
    };
    // Button1 cancels here and Button2 accepts. After the cancel the load is 0 again and the
    // newest step is still the one of the uniform loads.
    loadCases("Button1");
    QCOMPARE(model.ImposedLoad[1][1], 0.0);
    QCOMPARE(action("Undo1")->text(), QString("Undo Uniform W"));
    loadCases("Button2");
    QCOMPARE(action("Undo1")->text(), QString("Undo Load cases"));
    // Steps come off newest first: the load case returns to 0, then the beam load from 1800 to the
    // 1000 it started with.
    action("Undo1")->trigger();
    QCOMPARE(model.ImposedLoad[1][1], 0.0);
    action("Undo1")->trigger();
    QCOMPARE(model.BeamLoad[2][1], 1000.0);
}

// Undoing an opening brings back the frame before it and its file, so work discarded at the
// question is not lost.
void UndoTest::openingAFileIsUndoneWithItsFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("small.json");
    WriteFile(path.toStdString(), R"({"columnLines": 3, "storeys": 2, "spanLengths": 5,
        "storeyHeights": 3, "loads": 1500})");
    // Leaves an unsaved change, so that opening a file raises the question which the handler below
    // answers with Discard.
    setCounts(7, 8);
    const WhenModal<QMessageBox> discard(
        [](QMessageBox* box) { box->button(QMessageBox::Discard)->click(); });
    main->OpenFile(path);
    QVERIFY(discard.acted());
    QCOMPARE(model.AxisCount, 3);
    // The 7 axes come back although they were discarded, and with them the state of a frame that
    // has no file: an empty path and a title with the asterisk but no file name.
    action("Undo1")->trigger();
    QCOMPARE(model.AxisCount, 7);
    QCOMPARE(child<SpinEdit>("seX")->value(), 7);
    QVERIFY(document.FilePath().empty());
    QCOMPARE(main->windowHandle()->title(), QString("Kestrum Project*"));
    action("Redo1")->trigger();
    QCOMPARE(model.AxisCount, 3);
    QCOMPARE(main->windowHandle()->title(), QString("Kestrum Project - small.json"));
}

QTEST_MAIN(UndoTest)
#include "UndoTest.moc"
