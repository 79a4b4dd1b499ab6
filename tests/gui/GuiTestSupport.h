#pragma once

// What the tests that drive the main window and its editors share: typing into a grid's cells,
// reading them back, answering the error box, and the program's windows on a fresh document.

#include "framefile/FrameDocument.h"
#include "gui/ModalAction.h"
#include "ui/Windows.h"
#include "widgets/ErrorBox.h"
#include "widgets/PaintBox.h"
#include "widgets/SpinEdit.h"
#include "widgets/StringGrid.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <optional>

namespace kestrum {

inline QLineEdit* editorOf(StringGrid* grid) {
    return grid->findChild<QLineEdit*>();
}

// Clicks the cell and types over its whole text; an empty text deletes it. A click on the
// current cell of a grid that has the focus lands in its editor and places the caret there, so
// Ctrl+A selects the text first.
inline void typeInCell(StringGrid* grid, int col, int row, const QString& text) {
    QLineEdit* editor = editorOf(grid);
    const QPoint centre = grid->cellRect(col, row).center();
    if (editor->isVisible() && editor->geometry().contains(centre))
        QTest::mouseClick(editor, Qt::LeftButton, {}, editor->mapFrom(grid->viewport(), centre));
    else
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
    QVERIFY(editor->hasFocus());
    if (editor->selectedText() != editor->text())
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(editor->selectedText(), editor->text());
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    else
        QTest::keyClicks(editor, text);
}

// GO as a person does it: types the value into the box, tabs to the target list, picks its item
// with the arrow keys and clicks the button.
inline void fillWithGo(QLineEdit* value, QComboBox* target, QPushButton* go, const QString& text,
                       int item) {
    QVERIFY(value && target && go);
    value->setFocus();
    value->selectAll();
    if (text.isEmpty())
        QTest::keyClick(value, Qt::Key_Delete);
    else
        QTest::keyClicks(value, text);
    QTest::keyClick(value, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(target, Qt::Key_Home);
    for (int i = 0; i < item; ++i)
        QTest::keyClick(target, Qt::Key_Down);
    QCOMPARE(target->currentIndex(), item);
    QTest::mouseClick(go, Qt::LeftButton);
}

// Closes an editor otherwise than with OK: "Cancel" clicks Cancel, "close box" closes the window,
// and any other text names the control on which Esc is pressed.
inline void closeWithoutOk(QDialog* dialog, const QString& how) {
    if (how == "Cancel") {
        QTest::mouseClick(dialog->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    } else if (how == "close box") {
        dialog->close();
    } else {
        dialog->findChild<QWidget*>(how)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); // a grid's: its cell's editor
    }
}

// Where the keys go: "sgQ 2 1" for the editor of a grid's current cell, by the grid's name and
// that cell, else the name of the control with the focus.
inline QString focusPlace() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return "nowhere";
    auto* grid = focus->parentWidget()
                     ? qobject_cast<StringGrid*>(focus->parentWidget()->parentWidget())
                     : nullptr;
    if (grid && focus == editorOf(grid))
        return QString("%1 %2 %3")
            .arg(grid->objectName())
            .arg(grid->currentCol())
            .arg(grid->currentRow());
    return focus->objectName();
}

// Presses keys on whatever has the focus, each word in turn: a text typed as it stands when it
// starts with a digit, else a key as QKeySequence names it ("Tab", "Shift+Return", "Left", "F2").
// Shift+Tab arrives as Backtab, as from a keyboard.
inline void pressKeys(const QString& words) {
    for (const QString& word : words.split(' ', Qt::SkipEmptyParts)) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus, qPrintable("nothing has the focus for " + word));
        if (word.front().isDigit()) {
            QTest::keyClicks(focus, word);
            continue;
        }
        const QKeyCombination key = QKeySequence(word)[0];
        QVERIFY2(key.key() != Qt::Key_unknown, qPrintable("no key " + word));
        const bool backtab =
            key.key() == Qt::Key_Tab && (key.keyboardModifiers() & Qt::ShiftModifier);
        QTest::keyClick(focus, backtab ? Qt::Key_Backtab : key.key(), key.keyboardModifiers());
    }
}

// Each of cells reads "grid col row text": the window's grid of that name holds text there.
inline void compareCells(const QWidget* window, const QStringList& cells) {
    for (const QString& cell : cells) {
        const QStringList part = cell.split(' ');
        QVERIFY2(part.size() == 4, qPrintable(cell));
        const auto* grid = window->findChild<const StringGrid*>(part[0]);
        QVERIFY2(grid, qPrintable(cell));
        QCOMPARE(QString::fromStdString(grid->cell(part[1].toInt(), part[2].toInt())), part[3]);
    }
}

// Whether the edit box shows its whole text: the text fits between QLineEdit's own 2-pixel
// margins inside the contents area its style gives it.
inline bool showsWholeText(const QLineEdit* edit) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QRect contents =
        edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit) -
        edit->textMargins();
    return edit->fontMetrics().horizontalAdvance(edit->text()) <= contents.width() - 2 * 2;
}

// The names of the window's edit boxes that cut their text, the grids' cell editors left out.
inline QStringList fieldsCut(const QWidget* window) {
    QStringList cut;
    for (const QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        const bool cellEditor =
            qobject_cast<const StringGrid*>(edit->parentWidget()->parentWidget());
        if (edit->isVisible() && !cellEditor && !showsWholeText(edit))
            cut << edit->objectName();
    }
    return cut;
}

inline QString cellText(StringGrid* grid, int col, int row) {
    return QString::fromStdString(grid->cell(col, row));
}

// While it lives, error boxes are answered in place and their texts kept, in order. Reports
// still queued for the event loop are taken before it goes, so none outlives its test.
class CaughtErrorBoxes {
public:
    CaughtErrorBoxes() {
        SetErrorBoxHook([this](const QString& text) { texts << text; });
    }
    ~CaughtErrorBoxes() {
        QCoreApplication::sendPostedEvents();
        SetErrorBoxHook({});
    }
    CaughtErrorBoxes(const CaughtErrorBoxes&) = delete;
    CaughtErrorBoxes& operator=(const CaughtErrorBoxes&) = delete;

    QStringList texts;
};

// Clicks the editor's OK, which must refuse to close: the error box shows message and the bad
// cell is the current one, its editor with the focus and its whole text selected for mending.
inline void okIsRefusedAt(QDialog* dialog, CaughtErrorBoxes& boxes, StringGrid* grid, int col,
                          int row, const QString& message) {
    boxes.texts.clear();
    QTest::mouseClick(dialog->findChild<QPushButton*>("Button2"), Qt::LeftButton);
    QCOMPARE(boxes.texts, QStringList{message});
    QVERIFY(dialog->isVisible());
    QCOMPARE(grid->currentCol(), col);
    QCOMPARE(grid->currentRow(), row);
    QTRY_VERIFY(editorOf(grid)->hasFocus());
    QCOMPARE(editorOf(grid)->selectedText(), cellText(grid, col, row));
}

// The program's windows on a fresh document for each test function, the main window shown and the
// preview's repaints counted, with settings of their own in an empty folder, never the user's. A
// Qt Test class derives from it after QObject and calls showWindows() from init() and
// closeWindows() from cleanup().
class MainWindowFixture {
protected:
    void showWindows() {
        settingsFolder.emplace();
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
            QSettings::setPath(format, QSettings::UserScope, settingsFolder->path());
            QSettings::setPath(format, QSettings::SystemScope, settingsFolder->filePath("system"));
        }
        document = kestrum::FrameDocument();
        windows.emplace(document);
        main = &windows->frmMain;
        QObject::connect(child<kestrum::PaintBox>("pbPreview"), &kestrum::PaintBox::paint,
                         [this] { ++paintsSoFar; });
        main->show();
        // Its activation must have arrived before a test opens a dialog, or it takes the
        // focus back from the dialog.
        QVERIFY(QTest::qWaitForWindowActive(main));
    }

    void closeWindows() {
        main = nullptr;
        windows.reset();
    }

    template <class T> T* child(const char* name) { return main->findChild<T*>(name); }

    // A shortcut reaches only the active window; back from a dialog, the platform may not make
    // the main one active again.
    void press(const QKeySequence& keys) {
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        QTest::keySequence(main, keys);
    }

    void setCounts(int axes, int storeys) {
        child<SpinEdit>("seX")->setValue(axes);
        child<SpinEdit>("seY")->setValue(storeys);
        QCOMPARE(model.AxisCount, axes);
        QCOMPARE(model.StoreyCount, storeys);
    }

    // Presses the button and runs action on the dialog it opens, which must close it; paints
    // counts the preview's repaints from that closing until the button's handler has ended.
    template <class Dialog>
    void openDialog(const char* button, Dialog* dialog,
                    const std::function<void(Dialog*)>& action) {
        int paintsAtClosing = 0;
        const WhenModal<Dialog> opened([&](Dialog* open) {
            paintsAtClosing = paintsSoFar;
            action(open);
            if (open->isVisible()) { // a failed check left it open
                open->reject();
                QFAIL("the editor was left open");
            }
        });
        child<QPushButton>(button)->click();
        paints = paintsSoFar - paintsAtClosing;
        QVERIFY(opened.acted());
        QVERIFY(!dialog->isVisible());
    }

    // Types the text as span j's length in "Edit Grid..." and confirms it with OK.
    void editSpan(int j, const QString& text) {
        openDialog<TfrmGrid>("btnGrid", &windows->frmGrid, [&](TfrmGrid* dialog) {
            typeInCell(dialog->findChild<StringGrid*>("sgL"), 1, j, text);
            QTest::mouseClick(dialog->findChild<QPushButton*>("Button2"), Qt::LeftButton);
        });
    }

    // Presses "Start Analys..." and runs action on the results window, which must close it.
    void openResultsAnd(const std::function<void(TfrmAnalys*)>& action) {
        const WhenModal<TfrmAnalys> results(action);
        child<QPushButton>("btnAnalys")->click();
        QVERIFY(results.acted());
        QVERIFY(!windows->frmAnalys.isVisible());
    }

    std::optional<QTemporaryDir> settingsFolder;
    kestrum::FrameDocument document;
    kestrum::FrameModel& model = document.Model();
    std::optional<Windows> windows; // after the document it refers to
    TfrmMain* main = nullptr;
    int paintsSoFar = 0;
    int paints = 0;
};

} // namespace kestrum
