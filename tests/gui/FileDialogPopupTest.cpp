// The file dialogs as the keyboard leaves them: a name typed with its completion showing and
// Enter pressed.

#include "framefile/FrameFile.h"
#include "gui/GuiTestSupport.h"
#include "support/Files.h"
#include "widgets/SaveFileDialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QTemporaryDir>

using namespace kestrum;

class FileDialogPopupTest : public QObject, private MainWindowFixture {
    Q_OBJECT

private slots:
    void init() { showWindows(); }
    void cleanup() { closeWindows(); }

    void theCompletionClosesWithTheDialog_data();
    void theCompletionClosesWithTheDialog();
};

void FileDialogPopupTest::theCompletionClosesWithTheDialog_data() {
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("typed"); // after the folder, which holds office.json
    QTest::addColumn<QString>("file");  // the frame's file after Enter
    QTest::newRow("Open") << QKeySequence(QKeySequence::Open) << "office.json"
                          << "office.json";
    QTest::newRow("Save As") << QKeySequence("Ctrl+Shift+S") << "off"
                             << "off.json";
}

void FileDialogPopupTest::theCompletionClosesWithTheDialog() {
    QFETCH(QKeySequence, keys);
    QFETCH(QString, typed);
    QFETCH(QString, file);
    QTemporaryDir dir;
    WriteFile(dir.filePath("office.json").toStdString(), FrameFileText(model));
    QWidget* popup = nullptr;
    const WhenModal<QFileDialog> dialog([&](QFileDialog* open) {
        auto* edit = open->findChild<QLineEdit*>("fileNameEdit");
        QTest::keyClicks(edit, dir.filePath(typed));
        popup = edit->completer()->popup();
        QTRY_VERIFY(popup->isVisible());
        // The popup has the keyboard while it shows, and hands Enter to the edit box.
        QTest::keyClick(popup, Qt::Key_Return);
    });
    press(keys);
    QVERIFY(dialog.acted());
    QVERIFY(popup);
    QVERIFY(!popup->isVisible());
    QCOMPARE(QString::fromStdString(document.FilePath()), dir.filePath(file));
}

QTEST_MAIN(FileDialogPopupTest)
#include "FileDialogPopupTest.moc"
