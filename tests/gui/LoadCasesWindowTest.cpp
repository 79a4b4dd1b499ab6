// The load cases editor: its edits reach the document as they are typed, the presets and the
// rows of the combinations, Cancel putting the document back, and OK refusing a bad cell or a bad
// combination with the cell made current.

#include "gui/GuiTestSupport.h"
#include "numeric/Errors.h"
#include "numeric/Extended.h"
#include "numeric/NumberText.h"
#include "ui/ULoadCases.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

using namespace kestrum;

class LoadCasesWindowTest : public QObject, private MainWindowFixture {
    Q_OBJECT

private slots:
    void init() { showWindows(); }
    void cleanup() { closeWindows(); }

    void editsReachTheDocumentAsTheyAreTyped();
    void aClickBackOnTheCurrentCellSelectsItsText();
    void cancelPutsTheDocumentBack();
    void okRefusesABadCell_data();
    void okRefusesABadCell();

private:
    // Opens the editor from the Loads menu by its shortcut and runs action on it.
    void openAnd(const std::function<void(TfrmLoadCases*)>& action) {
        QCOMPARE(child<QAction>("LoadCases1")->text(), QString("Load &cases..."));
        const WhenModal<TfrmLoadCases> opened([&](TfrmLoadCases* editor) {
            QCOMPARE(editor->windowTitle(), QString("Load cases"));
            action(editor);
            if (editor->isVisible()) { // a failed check left it open
                editor->reject();
                QFAIL("the editor was left open");
            }
        });
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        QTest::keyClick(main, Qt::Key_K, Qt::ControlModifier);
        QVERIFY(opened.acted());
    }
    static void click(TfrmLoadCases* editor, const char* button) {
        QTest::mouseClick(editor->findChild<QPushButton*>(button), Qt::LeftButton);
    }
};

void LoadCasesWindowTest::editsReachTheDocumentAsTheyAreTyped() {
    int changes = 0;
    document.SetChangeListener([&] { ++changes; });
    openAnd([&](TfrmLoadCases* editor) {
        StringGrid* q = &editor->sgQ();
        QCOMPARE(cellText(q, 2, 1), QString("0")); // span 2, storey 1
        typeInCell(q, 2, 1, "250");
        QCOMPARE(model.ImposedLoad[2][1], 250.0);
        typeInCell(&editor->sgF(), 1, 3, "1500"); // level 3
        QCOMPARE(model.LateralLoad[3], 1500.0);
        StringGrid* list = &editor->sgCombinations();
        QCOMPARE(cellText(list, 1, 1), QString("1.35G + 1.5Q"));
        typeInCell(list, 4, 1, "0.5"); // γW
        QCOMPARE(document.Combinations()[0].W, 0.5);
        typeInCell(list, 1, 1, "Mine");
        QCOMPARE(document.Combinations()[0].Name, std::string("Mine"));
        click(editor, "btnAsce7");
        QCOMPARE(document.Combinations(), Asce7Combinations());
        click(editor, "btnAdd");
        QCOMPARE(document.Combinations().size(), Asce7Combinations().size() + 1);
        QCOMPARE(document.Combinations().back(), (LoadCombination{"Combination 7", 1, 0, 0}));
        list->setCurrentCell(1, 1);
        click(editor, "btnRemove");
        QCOMPARE(document.Combinations().front().Name, std::string("1.2D + 1.6L"));
        click(editor, "btnEn1990");
        QCOMPARE(document.Combinations(), En1990Combinations());
        editor->cbMethod().setCurrentIndex(1);
        QCOMPARE(document.ChosenLateralMethod(), LateralMethod::Cantilever);
        click(editor, "Button2");
        QVERIFY(!editor->isVisible());
    });
    QVERIFY(changes > 0);
    QCOMPARE(model.ImposedLoad[2][1], 250.0);
    QCOMPARE(document.ChosenLateralMethod(), LateralMethod::Cantilever);
}

// Back from another control, a click on the current cell selects its whole text, so that typing
// replaces it; the next click places the caret.
void LoadCasesWindowTest::aClickBackOnTheCurrentCellSelectsItsText() {
    openAnd([&](TfrmLoadCases* editor) {
        StringGrid* q = &editor->sgQ();
        typeInCell(q, 1, 1, "750");
        typeInCell(&editor->sgF(), 1, 2, "20");
        QLineEdit* cell = editorOf(q);
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        QVERIFY(cell->hasFocus());
        QCOMPARE(cell->selectedText(), QString("750"));
        QTest::keyClick(cell, '1');
        QCOMPARE(cellText(q, 1, 1), QString("1"));
        QCOMPARE(model.ImposedLoad[1][1], 1.0);
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        QVERIFY(!cell->hasSelectedText());
        closeWithoutOk(editor, "Cancel");
    });
}

void LoadCasesWindowTest::cancelPutsTheDocumentBack() {
    const std::string before = document.FileText();
    for (const QString how : {"Cancel", "close box"}) {
        openAnd([&](TfrmLoadCases* editor) {
            typeInCell(&editor->sgQ(), 1, 1, "300");
            click(editor, "btnAsce7");
            editor->cbMethod().setCurrentIndex(1);
            QCOMPARE(model.ImposedLoad[1][1], 300.0);
            closeWithoutOk(editor, how);
        });
        QCOMPARE(document.FileText(), before);
        QCOMPARE(document.Combinations(), En1990Combinations());
    }
}

// grid: 0 the imposed loads, 1 the forces, 2 the combinations.
void LoadCasesWindowTest::okRefusesABadCell_data() {
    QTest::addColumn<int>("grid");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const auto parseError = [](const char* text) {
        try {
            StoreDouble(ParseNumber(text)); // as a cell is read
        } catch (const KestrumError& error) {
            return QString::fromStdString(ErrorBoxText(error.what()));
        }
        return QString();
    };
    QTest::newRow("imposed load") << 0 << 3 << 2 << "4x" << parseError("4x");
    QTest::newRow("force") << 1 << 1 << 5 << "1e999" << parseError("1e999");
    QTest::newRow("missing factor") << 2 << 3 << 2 << "" << parseError("");
    QTest::newRow("negative G") << 2 << 2 << 3 << "-0.1"
                                << "combination 3, G: must be 0 or more.";
    QTest::newRow("negative Q") << 2 << 3 << 4 << "-1"
                                << "combination 4, Q: must be 0 or more.";
    QTest::newRow("empty name") << 2 << 1 << 2 << ""
                                << "combination 2, name: must not be empty.";
    QTest::newRow("repeated name") << 2 << 1 << 5 << "1.35G + 1.5Q + 0.9W"
                                   << "combination 5, name: is also the name of combination 2.";
}

void LoadCasesWindowTest::okRefusesABadCell() {
    QFETCH(int, grid);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(QString, message);
    const std::string before = document.FileText();
    openAnd([&](TfrmLoadCases* editor) {
        StringGrid* grids[] = {&editor->sgQ(), &editor->sgF(), &editor->sgCombinations()};
        typeInCell(grids[grid], col, row, text);
        CaughtErrorBoxes boxes;
        okIsRefusedAt(editor, boxes, grids[grid], col, row, message);
        closeWithoutOk(editor, "Cancel");
    });
    // What the typing put in on the way, a number that read, is taken back.
    QCOMPARE(document.FileText(), before);
}

QTEST_MAIN(LoadCasesWindowTest)
#include "LoadCasesWindowTest.moc"
