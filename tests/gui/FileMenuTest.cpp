// File > New.

#include "framefile/FrameFile.h"
#include "gui/GuiTestSupport.h"
#include "support/Files.h"

#include <QMessageBox>
#include <QTemporaryDir>

using namespace kestrum;

namespace {

const std::string SmallFrame = R"({"columnLines": 3, "storeys": 2, "spanLengths": [5, 6.5],
    "storeyHeights": 3.2, "loads": 1500, "sections": {"E": 2.5e9}})";

} // namespace

class FileMenuTest : public QObject, private MainWindowFixture {
    Q_OBJECT

private slots:
    void init() { showWindows(); }
    void cleanup() { closeWindows(); }

    void newAsksAboutUnsavedChangesFirst_data();
    void newAsksAboutUnsavedChangesFirst();
    void newNeedsNoQuestionForAFrameInNoFile();

private:
    void press(const QKeySequence& keys) {
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        QTest::keySequence(main, keys);
    }
    // A frame file in the test's folder.
    QString frameFile(const QString& name) {
        const QString path = folder.filePath(name);
        WriteFile(path.toStdString(), SmallFrame);
        return path;
    }
    QString caption() const { return main->windowHandle()->title(); }

    QTemporaryDir folder;
};

void FileMenuTest::newAsksAboutUnsavedChangesFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("renewed");
    QTest::addColumn<int>("savedAxes"); // the file's column lines after the answer
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false << 3;
    QTest::newRow("Discard") << int(QMessageBox::Discard) << true << 3;
    QTest::newRow("Save") << int(QMessageBox::Save) << true << 6;
}

void FileMenuTest::newAsksAboutUnsavedChangesFirst() {
    QFETCH(int, answer);
    QFETCH(bool, renewed);
    QFETCH(int, savedAxes);
    const QString path = frameFile("office.json");
    main->OpenFile(path);
    setCounts(6, 2);
    const FrameDocument fresh;
    const std::string changed = document.FileText();

    const WhenModal<QMessageBox> question([&](QMessageBox* box) {
        QCOMPARE(box->text(), QString("Save the changes to office.json?"));
        box->button(QMessageBox::StandardButton(answer))->click();
    });
    const int paintsBefore = paintsSoFar;
    press(QKeySequence::New);
    QVERIFY(question.acted());
    QCOMPARE(ReadFrameFile(ReadFile(path.toStdString()), "").Frame.AxisCount, savedAxes);
    if (!renewed) {
        QCOMPARE(document.FileText(), changed);
        QCOMPARE(caption(), QString("Kestrum Project - office.json*"));
        return;
    }
    QCOMPARE(document.FileText(), fresh.FileText());
    QCOMPARE(document.FilePath(), std::string());
    QCOMPARE(document.Sections().E, fresh.Sections().E);
    QCOMPARE(child<SpinEdit>("seX")->value(), 4);
    QCOMPARE(child<SpinEdit>("seY")->value(), 5);
    QCOMPARE(child<QLineEdit>("edX")->text(), QString("4"));
    QCOMPARE(child<QLineEdit>("edY")->text(), QString("3"));
    QCOMPARE(caption(), QString("Kestrum Project"));
    QVERIFY(paintsSoFar > paintsBefore);
}

void FileMenuTest::newNeedsNoQuestionForAFrameInNoFile() {
    setCounts(7, 8);
    press(QKeySequence::New);
    QCOMPARE(model.AxisCount, 4);
    QCOMPARE(model.StoreyCount, 5);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

QTEST_MAIN(FileMenuTest)
#include "FileMenuTest.moc"
