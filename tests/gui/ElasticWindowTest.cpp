/*
 * Drives the elastic check window with mouse and key events and compares its table, summary,
 * status line and error boxes with known numbers. For each test, init builds a window with the
 * solved start-up frame and default sections, and the tests reach its widgets by object name
 * through part. Typing arrives character by character and the window solves again as it goes; a
 * bad value empties the rows and shows in the status line, and Return brings it up as an error
 * box. Tests that go through the results window first discard the window from init and then call
 * showWindows.
 */
#include "elastic/ElasticSolver.h"
#include "gui/FileDialogs.h"
#include "gui/GuiTestSupport.h"
#include "gui/TableViews.h"
#include "model/Analysis.h"
#include "support/TestFrames.h"
#include "ui/UAnalys.h"
#include "ui/UElastic.h"
#include "widgets/SaveFileDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>

using namespace kestrum;

namespace {

// Selects the edit's whole text by mouse and keyboard and types over it.
void typeOver(QLineEdit* edit, const QString& text) {
    // The click gives the edit the focus, and with everything selected the first character
    // replaces the old text. keyClicks sends single characters, so the window also sees the texts
    // in between: "0.2" passes through "0" and "0.".
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

} // namespace

class ElasticWindowTest : public QObject, private MainWindowFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsTheStartupFramesComparison();
    void everyFieldShowsItsWholeValue();
    void reSolvesAsTheSectionsAndTheSwitchChange();
    void aBadValueIsShownAndReportedOnReturn();
    void messagesNameTheField_data();
    void messagesNameTheField();
    void everyMnemonicIsUnique();
    void takesTheSectionsAndReportsValidEdits();
    void fillsAreaAndInertiaFromARectangle();
    void savesTheTableAsCsv();
    void opensFromTheResultsWindowByItsShortcut();
    void refusesAFrameOutsideTheDomain();
    void showsEveryTextWhole();
    void copiesTheSelectedRowsAsTabSeparatedLines();

private:
    // Needs a window, so it must not be called after window.reset(). An unknown name, or one of
    // another type, gives a null pointer.
    template <class T> T* part(const char* name) { return window->findChild<T*>(name); }
    QString summary() { return part<QLabel>("lblSummary")->text(); }

    // Optional so that init can build a fresh window for each test and a test can drop it before
    // it opens the real chain of windows.
    std::optional<TfrmElastic> window;
};

void ElasticWindowTest::init() {
    window.emplace();
    window->SetFrame(Analysed(StartupFrame()), ElasticSections{});
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(&*window));
}

void ElasticWindowTest::cleanup() {
    // Does nothing when the test has already dropped the window.
    window.reset();
    closeWindows();
}

void ElasticWindowTest::showsTheStartupFramesComparison() {
    // 5 storeys of 3 beams (6 rows each) and 4 column lines (4 rows each).
    QCOMPARE(window->Rows().size(), std::size_t(5 * (3 * 6 + 4 * 5)));
    // Each storey has 3 * 6 + 4 * 5 = 38 rows, and 5 * 38 = 190.
    QCOMPARE(part<QTableView>("sgCompare")->model()->rowCount(), 190);
    // The ratio is approximate over elastic, and the summary gives the lowest with its place: 720
    // / 1435.88 = 0.50 here, 1280 / 886.827 = 1.44 for mid-span.
    QVERIFY(summary().contains(
        "Support moments: approximate as low as 0.50 of elastic (-720 / -1435.88), beam 1-2, "
        "storey 2"));
    QVERIFY(summary().contains(
        "Mid-span moments: approximate as low as 1.44 of elastic (1280 / 886.827), beam 1-2, "
        "storey 1"));
    // The first row: the support moment of beam 1-2, storey 1, marked as unsafe.
    const QAbstractItemModel* table = part<QTableView>("sgCompare")->model();
    QCOMPARE(table->index(0, 2).data().toString(), QString("Support moment (kg\u00B7m)"));
    QCOMPARE(table->index(0, 3).data().toString(), QString("-720"));
    // 720 / 1215.23 = 0.59. Below 1 the approximate moment is smaller than the elastic one, and
    // this cell has a background colour, while the 1.44 of the mid-span row has none.
    QCOMPARE(table->index(0, 5).data().toString(), QString("0.59"));
    QVERIFY(table->index(0, 5).data(Qt::BackgroundRole).isValid());
    QVERIFY(!table->index(3, 5).data(Qt::BackgroundRole).isValid());             // mid-span, 1.44
    QCOMPARE(table->index(1, 5).data().toString(), QString::fromUtf8("\u2013")); // no ratio
    QVERIFY(part<QLabel>("lblSigns")->text().contains("sagging +"));
}

void ElasticWindowTest::everyFieldShowsItsWholeValue() {
    // Comparing with an empty list, not a count, makes a failure print the fields that are cut.
    QCOMPARE(fieldsCut(&*window), QStringList());
    window->resize(window->minimumSize());
    QTRY_COMPARE(window->size(), window->minimumSize());
    QCOMPARE(fieldsCut(&*window), QStringList());
}

void ElasticWindowTest::reSolvesAsTheSectionsAndTheSwitchChange() {
    // A larger column inertia changes the elastic moments and leaves the approximate ones alone,
    // so the lowest ratio moves from 0.50 to 0.45.
    typeOver(part<QLineEdit>("edColumnI"), "0.0042");
    QVERIFY(summary().contains("Support moments: approximate as low as 0.45 of elastic"));
    QCheckBox* axial = part<QCheckBox>("chkAxial");
    // The click lands near the left edge, on the box itself; the middle of a wide check box can
    // lie beyond its text, where a click does nothing.
    QTest::mouseClick(axial, Qt::LeftButton, {}, QPoint(6, axial->height() / 2));
    QVERIFY(!axial->isChecked());
    QVERIFY(summary().contains(
        "Support moments: approximate as low as 0.48 of elastic (-720 / -1485.83), beam 1-2, "
        "storey 1"));
    // Axially rigid, the areas do not matter.
    const std::vector<ComparisonRow> rigid = window->Rows();
    typeOver(part<QLineEdit>("edBeamA"), "7");
    QCOMPARE(window->Rows()[0].Elastic, rigid[0].Elastic);
}

void ElasticWindowTest::aBadValueIsShownAndReportedOnReturn() {
    QLineEdit* e = part<QLineEdit>("edE");
    // "2.1" still parses and the x spoils it, so rows that were there a moment before have to go:
    // results never stand beside a value they do not belong to.
    typeOver(e, "2.1x");
    QVERIFY(window->Rows().empty());
    QCOMPARE(part<QTableView>("sgCompare")->model()->rowCount(), 0);
    QVERIFY(part<QLabel>("lblStatus")->text().contains("not a valid floating point value"));
    {
        CaughtErrorBoxes boxes;
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(boxes.texts, QStringList{"E: '2.1x' is not a valid floating point value."});
    }
    QVERIFY(window->isVisible()); // Return does not close the window

    // This one parses as a number and is refused by the solver's own rule, so the message has
    // another form than for a text that is no number.
    typeOver(e, "-3");
    QVERIFY(
        part<QLabel>("lblStatus")
            ->text()
            .contains("Elastic check: E is -3 kg/m2; every section value must be greater than 0."));
    // The text passes through "3e", which is no number, so the status has to clear again once the
    // value is complete.
    typeOver(e, "3e9");
    QVERIFY(part<QLabel>("lblStatus")->text().isEmpty());
    QCOMPARE(window->Rows().size(), std::size_t(190));
}

void ElasticWindowTest::messagesNameTheField_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("not a number") << "edBeamI"
                                  << "abc"
                                  << "Beam I: 'abc' is not a valid floating point value.";
    // Doubles end near 1.8e308, so 1e400 has no value to show.
    QTest::newRow("beyond doubles") << "edColumnA"
                                    << "1e400"
                                    << "Column A: Floating point overflow.";
    // 1e-400 would round to 0; it is reported as too small instead of being taken for a zero.
    QTest::newRow("below the smallest double")
        << "edE"
        << "1e-400"
        << "E: '1e-400' is below the smallest positive number, 4.94065645841247E-324.";
}

void ElasticWindowTest::messagesNameTheField() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QLineEdit* edit = part<QLineEdit>(field.toLatin1().constData());
    typeOver(edit, typed);
    // The label's text is markup, so the message is looked for in its escaped form, while the
    // error box below gets it plain.
    QCOMPARE(part<QLabel>("lblStatus")->text().contains(message.toHtmlEscaped()), true);
    CaughtErrorBoxes boxes;
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(boxes.texts, QStringList{message});
}

// Each Alt+letter reaches one control, so Alt+C closes the window.
void ElasticWindowTest::everyMnemonicIsUnique() {
    QStringList letters;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(w))
            text = label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            text = button->text();
        // A single & marks the letter after it, and && stands for a plain ampersand, so the latter
        // is skipped. An & at the very end marks nothing.
        const qsizetype amp = text.indexOf('&');
        if (amp >= 0 && amp + 1 < text.size() && text[amp + 1] != '&')
            letters << text.mid(amp + 1, 1).toUpper();
    }
    // The fixed count notices a control that lost its letter; the set below notices a shared one,
    // as A, B, A would be three letters but a set of two. With a shared letter, Qt moves the focus
    // and does not click the button.
    QCOMPARE(letters.size(), 8);
    QCOMPARE(QSet<QString>(letters.begin(), letters.end()).size(), letters.size());
    QTest::keyClick(window->focusWidget(), Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(!window->isVisible());
}

// The window shows the sections it is given and reports every edit that leaves them valid.
void ElasticWindowTest::takesTheSectionsAndReportsValidEdits() {
    ElasticSections given;
    given.E = 3e9;
    given.BeamInertia = 0.0045;
    given.AxialDeformation = false;
    std::vector<ElasticSections> reported;
    // Connected before SetFrame, so that a report sent while the fields are being filled would be
    // caught.
    connect(&*window, &TfrmElastic::sectionsEdited,
            [&](const ElasticSections& s) { reported.push_back(s); });
    window->SetFrame(Analysed(StartupFrame()), given);
    QCOMPARE(part<QLineEdit>("edE")->text(), QString("3000000000"));
    QCOMPARE(part<QLineEdit>("edBeamI")->text(), QString("0.0045"));
    QVERIFY(!part<QCheckBox>("chkAxial")->isChecked());
    QCOMPARE(window->Rows().size(), std::size_t(190));
    QVERIFY(reported.empty()); // giving them is no edit

    typeOver(part<QLineEdit>("edColumnA"), "0.2");
    QCOMPARE(reported.size(), std::size_t(1)); // "0" is out of the domain, "0." too
    QCOMPARE(reported.back().ColumnArea, 0.2);
    QCOMPARE(reported.back().E, 3e9);
    QCOMPARE(reported.back().BeamInertia, 0.0045);
    QVERIFY(!reported.back().AxialDeformation);
    typeOver(part<QLineEdit>("edE"), "x");
    QCOMPARE(reported.size(), std::size_t(1));
    QTest::mouseClick(part<QPushButton>("btnBeamRect"), Qt::LeftButton); // A and I at once
    QCOMPARE(reported.size(), std::size_t(1));                           // E is still bad
    // One character, so one report. It also carries the area and inertia filled in while E was
    // bad: 0.3 * 0.5 = 0.15 and 0.3 * 0.5^3 / 12 = 0.003125.
    typeOver(part<QLineEdit>("edE"), "4");
    QCOMPARE(reported.size(), std::size_t(2));
    QCOMPARE(reported.back().BeamArea, 0.15);
    QCOMPARE(reported.back().BeamInertia, 0.003125);
}

void ElasticWindowTest::fillsAreaAndInertiaFromARectangle() {
    typeOver(part<QLineEdit>("edBeamWidth"), "0.25");
    typeOver(part<QLineEdit>("edBeamDepth"), "0.6");
    // Area is width times depth, 0.25 * 0.6 = 0.15, and inertia is width times depth cubed over
    // 12, 0.25 * 0.216 / 12 = 0.0045.
    QTest::mouseClick(part<QPushButton>("btnBeamRect"), Qt::LeftButton);
    QCOMPARE(part<QLineEdit>("edBeamA")->text(), QString("0.15"));
    QCOMPARE(part<QLineEdit>("edBeamI")->text(), QString("0.0045"));
    QVERIFY(part<QLabel>("lblStatus")->text().isEmpty());

    // A zero depth is reported when the button is pressed, and the area must keep its old value,
    // not become 0.
    typeOver(part<QLineEdit>("edColumnDepth"), "0");
    CaughtErrorBoxes boxes;
    QTest::mouseClick(part<QPushButton>("btnColumnRect"), Qt::LeftButton);
    QCOMPARE(boxes.texts,
             QStringList{"Elastic check: a rectangle's width and depth must be greater than 0."});
    QCOMPARE(part<QLineEdit>("edColumnA")->text(), QString("0.16")); // unchanged
}

void ElasticWindowTest::savesTheTableAsCsv() {
    QTemporaryDir dir;
    const WhenModal<SaveFileDialog> save(
        [&](SaveFileDialog* dialog) { chooseFile(dialog, dir.filePath("check")); });
    QTest::mouseClick(part<QPushButton>("btnSave"), Qt::LeftButton);
    QFile file(dir.filePath("check.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.size(), 1 + 190 + 1); // heading, rows, and the empty text after the last
    QCOMPARE(lines[0], QByteArray("storey,member,quantity,approximate_kgm,elastic_kgm,"
                                  "approximate_kg,elastic_kg,ratio"));
    // The elastic value is compared by its first digits only, so its last decimals may differ.
    QVERIFY(lines[1].startsWith("1,beam 1-2,Support moment,-720,-1215.2"));
    QVERIFY(lines[2].startsWith("1,beam 1-2,Left end moment,,-1013.6"));
    // In a moment row without an approximate value, both force fields and the ratio are empty,
    // which leaves three commas at the end.
    QVERIFY(lines[2].endsWith(",,,"));
}

// The results window keeps the sections edited in the check and gives them at the next opening.
void ElasticWindowTest::opensFromTheResultsWindowByItsShortcut() {
    window.reset();
    showWindows();
    QStringList modulusShown;
    const WhenModal<TfrmAnalys> analysis([&](TfrmAnalys* results) {
        QCOMPARE(results->findChild<QAction*>("Elastic1")->text(), QString("&Elastic check..."));
        // The first round types a new modulus, the second types nothing and just notes what the
        // field shows on opening: the default, then the value kept from the first round.
        for (const char* typed : {"3e9", ""}) {
            results->activateWindow(); // back from the check, the platform may not do it
            QVERIFY(QTest::qWaitForWindowActive(results));
            const WhenModal<TfrmElastic> check([&](TfrmElastic* elastic) {
                QVERIFY(QTest::qWaitForWindowActive(elastic));
                QCOMPARE(elastic->Rows().size(), std::size_t(190));
                auto* e = elastic->findChild<QLineEdit*>("edE");
                modulusShown << e->text();
                if (*typed)
                    typeOver(e, typed);
                // Escape closes the check without discarding the edit: the next round must show
                // 3000000000.
                QTest::keyClick(elastic, Qt::Key_Escape);
            });
            QTest::keyClick(results, Qt::Key_E, Qt::ControlModifier);
            QVERIFY(check.acted());
        }
        // Ends the modal results window, so that the click that opened it returns and the
        // comparison below can run.
        results->findChild<QAction*>("Close1")->trigger();
    });
    child<QPushButton>("btnAnalys")->click();
    QCOMPARE(modulusShown, (QStringList{"2100000000", "3000000000"}));
}

void ElasticWindowTest::refusesAFrameOutsideTheDomain() {
    FrameModel f = Analysed(StartupFrame());
    f.StoreyHeight[4] = 0;
    const std::vector<ComparisonRow> before = window->Rows();
    // The frame has to be checked before the window takes it over, so that a refusal leaves the
    // rows as they were.
    QVERIFY_THROWS_EXCEPTION(ElasticDomainError, window->SetFrame(f, ElasticSections{}));
    QCOMPARE(window->Rows().size(), before.size()); // the frame shown before stays

    window.reset();
    showWindows();
    model.SpanLength[2] = 0; // as a failed edit can leave it
    CaughtErrorBoxes boxes;
    const WhenModal<TfrmAnalys> analysis([&](TfrmAnalys* results) {
        QVERIFY(QTest::qWaitForWindowActive(results));
        // Here the refusal must end in an error box and not an exception, so that control comes
        // back and the next line can close the results window.
        results->findChild<QAction*>("Elastic1")->trigger();
        results->findChild<QAction*>("Close1")->trigger();
    });
    child<QPushButton>("btnAnalys")->click();
    QCOMPARE(boxes.texts,
             QStringList{"Elastic check: span 2 is 0 m; every span must be longer than 0."});
}

void ElasticWindowTest::showsEveryTextWhole() {
    auto* view = part<QTableView>("sgCompare");
    QCOMPARE(textsCut(view), QStringList());
    // The table is filled again at the larger font through the function given, so that its columns
    // are measured with that font.
    fillAtALargerFont(&*window,
                      [&] { window->SetFrame(Analysed(StartupFrame()), ElasticSections{}); });
    QCOMPARE(textsCut(view), QStringList());
    // The largest frame, whose rows are more than a view measures by itself.
    window->SetFrame(Analysed(StartUpFrame(20, 20)), ElasticSections{});
    QCOMPARE(textsCut(view), QStringList());
}

// Copied, the rows are tab-separated numbers a spreadsheet reads, the no-ratio mark an empty field.
void ElasticWindowTest::copiesTheSelectedRowsAsTabSeparatedLines() {
    auto* view = part<QTableView>("sgCompare");
    // The block chosen ends at the third column, yet all six columns come out: whole rows are
    // copied. The second row has no approximate value and no ratio, hence the two tabs in a row
    // and the tab before its line end.
    QCOMPARE(copiedBlock(view, view->model()->index(0, 0), view->model()->index(1, 2)),
             QString("1\tbeam 1-2\tSupport moment (kg\u00b7m)\t-720\t-1215.23\t0.59\n"
                     "1\tbeam 1-2\tLeft end moment (kg\u00b7m)\t\t-1013.65\t\n"));
}

QTEST_MAIN(ElasticWindowTest)
#include "ElasticWindowTest.moc"
