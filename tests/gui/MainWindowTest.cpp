#include "gui/GuiTestSupport.h"
#include "ui/UAnalys.h"

#include <QAction>
#include <QLabel>

using namespace kestrum;

class MainWindowTest : public QObject, private MainWindowFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsWithTheDefaultFrame();
    void countsStopAtTwentyNotNinetyNine();
    void tabVisitsTheInputsInOrder();
    void thePreviewGrowsWithTheWindow();
    void typingOverTheSpacingChangesItOnce();
    void steppingUpAndDownResetsEverySpan();
    void uniformSpanTexts_data();
    void uniformSpanTexts();
    void deletingTheCountFollowsAtOnceAndLeavingRestoresIt();
    void zeroSpansAreReportedOnce();
    void aRepaintsFailureIsReportedLaterAndOnce();
    void enterPressesTheFocusedButton();
    void overflowingAnalysisShowsNoResults_data();
    void overflowingAnalysisShowsNoResults();

private:
    TfrmAnalys* analys = nullptr;
};

void MainWindowTest::init() {
    showWindows();
    analys = &windows->frmAnalys;
}

void MainWindowTest::cleanup() {
    closeWindows();
}

void MainWindowTest::startsWithTheDefaultFrame() {
    QCOMPARE(main->windowHandle()->title(), QString("Kestrum Project"));
    QCOMPARE(child<QLabel>("Label7")->text(), QString("Edited: 15-2-1386"));
    QCOMPARE(model.AxisCount, 4);
    QCOMPARE(model.StoreyCount, 5);
    QCOMPARE(model.SpanLength[3], 4.0);
    QCOMPARE(model.SpanLength[4], 0.0);
    QCOMPARE(model.StoreyHeight[5], 3.0);
    QCOMPARE(model.BeamLoad[20][20], 1000.0);
    QCOMPARE(child<QWidget>("pbPreview")->size(), QSize(542, 424));
}

void MainWindowTest::countsStopAtTwentyNotNinetyNine() {
    auto* seX = child<SpinEdit>("seX");
    seX->lineEdit()->setFocus();
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(seX->lineEdit(), Qt::Key_Up);
    QCOMPARE(seX->text(), QString("20"));
    QCOMPARE(model.AxisCount, 20);
    QCOMPARE(model.SpanLength[19], 4.0);

    model.SpanLength[19] = 7.0; // as if set in the span editor
    QTest::keyClick(seX->lineEdit(), Qt::Key_Up);
    QCOMPARE(model.SpanLength[19], 7.0); // no change event at the limit
}

void MainWindowTest::tabVisitsTheInputsInOrder() {
    child<SpinEdit>("seX")->lineEdit()->setFocus();
    QStringList visited;
    for (int i = 0; i < 9; ++i) {
        QWidget* focus = QApplication::focusWidget();
        auto* spin = qobject_cast<SpinEdit*>(focus->parentWidget());
        visited << (spin ? spin->objectName() : focus->objectName());
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    QCOMPARE(visited, (QStringList{"seX", "seY", "edX", "edY", "btnGrid", "btnW", "btnAnalys",
                                   "GroupBox3", "seX"}));
}

// The designed client area is between the menu bar and the status bar, which add their heights
// to the window's.
void MainWindowTest::thePreviewGrowsWithTheWindow() {
    const int menu = child<QWidget>("MainMenu1")->height();
    const int status = child<QWidget>("StatusBar1")->height();
    QVERIFY(menu > 0);
    QVERIFY(status > 0);
    QCOMPARE(child<QWidget>("ClientArea")->size(), QSize(711, 464));
    main->resize(911, 564 + menu + status);
    QCOMPARE(child<QWidget>("pbPreview")->size(), QSize(911 - 169, 564 - 40));
    QCOMPARE(child<QWidget>("Label7")->y(), 564 - 20);
    QCOMPARE(main->minimumSize(), QSize(624, 464 + menu + status));
}

// Typing over the selected text is one change; deleting it first is a change with an empty
// text, reported, and then another.
void MainWindowTest::typingOverTheSpacingChangesItOnce() {
    auto* edX = child<QLineEdit>("edX");
    edX->setFocus();
    edX->selectAll();
    QTest::keyClick(edX, Qt::Key_5);
    QCOMPARE(model.SpanLength[3], 5.0);

    CaughtErrorBoxes boxes;
    QTest::keyClick(edX, Qt::Key_Backspace);
    QCOMPARE(boxes.texts, QStringList{"'' is not a valid floating point value."});
    QCOMPARE(model.SpanLength[3], 5.0);
    QTest::keyClick(edX, Qt::Key_6);
    QCOMPARE(model.SpanLength[3], 6.0);
}

void MainWindowTest::steppingUpAndDownResetsEverySpan() {
    model.SpanLength[2] = 7.0; // as if set in the span editor
    auto* seX = child<SpinEdit>("seX");
    QTest::keyClick(seX->lineEdit(), Qt::Key_Up);
    QTest::keyClick(seX->lineEdit(), Qt::Key_Down);
    QCOMPARE(model.AxisCount, 4);
    QCOMPARE(model.SpanLength[2], 4.0);
    QCOMPARE(model.SpanLength[4], 4.0); // written while there were five lines
}

void MainWindowTest::uniformSpanTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("span");
    QTest::addColumn<QString>("message");
    QTest::newRow("number") << "5.5" << 5.5 << "";
    QTest::newRow("empty") << "" << 4.0 << "'' is not a valid floating point value.";
    QTest::newRow("letters") << "abc" << 4.0 << "'abc' is not a valid floating point value.";
    QTest::newRow("comma") << "4,5" << 4.0 << "'4,5' is not a valid floating point value.";
    QTest::newRow("too large") << "1e400" << 4.0 << "Floating point overflow.";
}

void MainWindowTest::uniformSpanTexts() {
    QFETCH(QString, text);
    QFETCH(double, span);
    QFETCH(QString, message);
    CaughtErrorBoxes boxes;
    child<QLineEdit>("edX")->setText(text);
    QCOMPARE(boxes.texts.join(""), message);
    for (int j = 1; j <= 3; ++j)
        QCOMPARE(model.SpanLength[j], span);
    QCOMPARE(model.AxisCount, 4);
}

void MainWindowTest::deletingTheCountFollowsAtOnceAndLeavingRestoresIt() {
    auto* seY = child<SpinEdit>("seY");
    seY->setValue(10);
    seY->lineEdit()->setFocus();
    QTest::keyClick(seY->lineEdit(), Qt::Key_End);
    QTest::keyClick(seY->lineEdit(), Qt::Key_Backspace); // no typing, no backspace
    QCOMPARE(seY->text(), QString("10"));
    QTest::keyClick(seY->lineEdit(), Qt::Key_Home);
    QTest::keyClick(seY->lineEdit(), Qt::Key_Delete);
    QCOMPARE(seY->text(), QString("0"));
    QCOMPARE(model.StoreyCount, 0);

    child<QLineEdit>("edY")->setFocus(); // leaving the box puts the count back in range
    QCOMPARE(seY->text(), QString("1"));
    QCOMPARE(model.StoreyCount, 1);

    auto* seX = child<SpinEdit>("seX");
    seX->lineEdit()->setFocus();
    QTest::keyClick(seX->lineEdit(), Qt::Key_Home);
    QTest::keyClick(seX->lineEdit(), Qt::Key_Delete);
    QCOMPARE(seX->text(), QString());
    QCOMPARE(model.AxisCount, 2); // an empty text reads as the minimum
    child<QLineEdit>("edX")->setFocus();
    QCOMPARE(seX->text(), QString("2"));
}

void MainWindowTest::zeroSpansAreReportedOnce() {
    CaughtErrorBoxes boxes;
    child<QLineEdit>("edX")->setText("0");
    QCOMPARE(boxes.texts, QStringList{"Invalid floating point operation."});
    QCOMPARE(model.SpanLength[1], 0.0);

    // Repaints of the same failing frame report nothing more.
    main->repaint();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(boxes.texts.size(), 1);

    child<QLineEdit>("edY")->setText("0"); // the span sum fails first, whatever the storeys
    QCOMPARE(boxes.texts.size(), 2);
    QCOMPARE(boxes.texts[1], "Invalid floating point operation.");
}

// A failure first met by a repaint, not by a handler: the box comes from the event loop, once
// while the frame stays the same, and again for a new failing frame.
void MainWindowTest::aRepaintsFailureIsReportedLaterAndOnce() {
    CaughtErrorBoxes boxes;
    const QStringList& shown = boxes.texts;
    auto* preview = child<QWidget>("pbPreview");

    model.StoreyHeight[1] = 1.5;
    model.StoreyHeight[2] = -1.5;
    model.StoreyHeight[3] = model.StoreyHeight[4] = model.StoreyHeight[5] = 0.0;
    preview->repaint();
    QVERIFY(shown.isEmpty()); // not from inside the paint event
    QTRY_COMPARE(shown, QStringList{"Floating point division by zero."});
    for (int i = 0; i < 3; ++i) {
        preview->repaint();
        QCoreApplication::sendPostedEvents();
    }
    QCOMPARE(shown.size(), 1);

    model.StoreyHeight[1] = model.StoreyHeight[2] = 0.0;
    preview->repaint();
    QTRY_COMPARE(shown.size(), 2);
    QCOMPARE(shown[1], QString("Invalid floating point operation."));
}

void MainWindowTest::enterPressesTheFocusedButton() {
    const WhenModal<TfrmAnalys> results([](TfrmAnalys* window) { window->close(); });
    auto* start = child<QPushButton>("btnAnalys");
    start->setFocus();
    QTest::keyClick(start, Qt::Key_Return);
    QVERIFY(results.acted());
}

void MainWindowTest::overflowingAnalysisShowsNoResults_data() {
    QTest::addColumn<double>("load");
    QTest::addColumn<double>("span");
    QTest::newRow("beam stage") << 1e300 << 100000.0;
    QTest::newRow("column stage") << 1.5e308 << 1.0;
}

// The stage that overflows ends the command: no table is filled and no window is shown.
void MainWindowTest::overflowingAnalysisShowsNoResults() {
    QFETCH(double, load);
    QFETCH(double, span);
    openResultsAnd([](TfrmAnalys* window) { window->findChild<QAction*>("Close1")->trigger(); });
    for (auto& storey : model.BeamLoad)
        storey.fill(load);
    model.SpanLength[1] = model.SpanLength[2] = model.SpanLength[3] = span;

    CaughtErrorBoxes boxes;
    child<QPushButton>("btnAnalys")->click();
    QCOMPARE(boxes.texts, QStringList{"Floating point overflow."});
    QVERIFY(!analys->isVisible());
    QCOMPARE(analys->Table().Cell(1, 4), std::string("P=2000")); // the earlier analysis's table
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
