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
// current cell lands in its editor and leaves the caret there, so Enter selects the text first.
inline void typeInCell(StringGrid* grid, int col, int row, const QString& text) {
    QLineEdit* editor = editorOf(grid);
    const QPoint centre = grid->cellRect(col, row).center();
    if (editor->isVisible() && editor->geometry().contains(centre)) {
        QTest::mouseClick(editor, Qt::LeftButton, {}, editor->mapFrom(grid->viewport(), centre));
        QTest::keyClick(editor, Qt::Key_Return);
    } else {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
    }
    QVERIFY(editor->hasFocus());
    QCOMPARE(editor->selectedText(), editor->text());
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    else
        QTest::keyClicks(editor, text);
}

// Closes an editor otherwise than with OK: "Cancel" clicks Cancel, "close box" closes the window,
// and any other text names the control on which Esc is pressed.
inline void closeWithoutOk(QDialog* dialog, const QString& how) {
    if (how == "Cancel") {
        QTest::mouseClick(dialog->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    } else if (how == "close box") {
        dialog->close();
    } else {
        auto* focus = dialog->findChild<QWidget*>(how);
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Escape);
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
