// The result tables name the unit of every value: their value columns hold moments and forces
// side by side, so each row's quantity carries its unit.

#include "framefile/FrameDocument.h"
#include "model/Analysis.h"
#include "support/TestFrames.h"
#include "ui/UCombinations.h"
#include "ui/UElastic.h"
#include "ui/ULateral.h"

#include <QTableView>
#include <QtTest>
#include <memory>

using namespace kestrum;

namespace {

// Builds one of three result windows for a loaded frame and compares the different texts in its
// quantity column with a fixed list. The data table gives the object name of a table view; the
// test picks the window class by that name, fills the window, and then finds the view in it by the
// same name. The comparison covers order as well as wording, so a quantity that is added, renamed
// or moved in a table needs the same change in its list here.
const QString Moment = QString::fromUtf8(" (kg\u00B7m)");
// Both units begin with a space, as they are appended directly: "Shear" + Force gives "Shear
// (kg)".
const QString Force = " (kg)";

// The start-up frame with 1000 kg at every level and 500 kg/m imposed on every beam.
FrameModel loadedFrame() {
    FrameModel f = Analysed(StartupFrame());
    for (int k = 1; k <= f.StoreyCount; ++k) {
        f.LateralLoad[k] = 1000;
        // Storeys run from 1 to StoreyCount, but spans stop one short of AxisCount, since a span
        // lies between two column lines: four lines have spans 1 to 3.
        for (int j = 1; j < f.AxisCount; ++j)
            f.ImposedLoad[j][k] = 500;
    }
    return f;
}

// The quantity column's texts, each once, in the order of their first row.
QStringList quantities(const QAbstractItemModel* table) {
    // A quantity recurs for many members, so a text is added only when it is not yet in the list:
    // rows A, B, A, C give A, B, C.
    QStringList texts;
    for (int r = 0; r < table->rowCount(); ++r) {
        const QString text = table->index(r, 2).data().toString();
        if (!texts.contains(text))
            texts << text;
    }
    return texts;
}

} // namespace

class TableUnitsTest : public QObject {
    Q_OBJECT

private slots:
    void everyQuantityNamesItsUnit_data();
    void everyQuantityNamesItsUnit();
};

void TableUnitsTest::everyQuantityNamesItsUnit_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("elastic check") << "sgCompare"
                                   << QStringList{"Support moment" + Moment,
                                                  "Left end moment" + Moment,
                                                  "Right end moment" + Moment,
                                                  "Mid-span moment" + Moment,
                                                  "Shear" + Force,
                                                  "Axial force T" + Force,
                                                  "Axial force N" + Force,
                                                  "Moment increment" + Moment,
                                                  "Top moment" + Moment,
                                                  "Bottom moment" + Moment};
    QTest::newRow("lateral analysis")
        << "sgLateral" << QStringList{"Storey shear" + Force,      "Left end moment" + Moment,
                                      "Right end moment" + Moment, "Left end shear" + Force,
                                      "Right end shear" + Force,   "Axial force T" + Force,
                                      "Axial force N" + Force,     "Top moment" + Moment,
                                      "Bottom moment" + Moment,    "Shear" + Force};
    QTest::newRow("combinations") << "sgCombinations" << QStringList{"Left end moment" + Moment,
                                                                     "Right end moment" + Moment,
                                                                     "Span moment" + Moment,
                                                                     "Left end shear" + Force,
                                                                     "Right end shear" + Force,
                                                                     "Axial force" + Force,
                                                                     "Top moment" + Moment,
                                                                     "Bottom moment" + Moment,
                                                                     "Shear" + Force};
}

void TableUnitsTest::everyQuantityNamesItsUnit() {
    QFETCH(QString, table);
    QFETCH(QStringList, expected);
    const FrameModel frame = loadedFrame();
    // Declared before window, and so destroyed after it: the combinations window is built on this
    // document and must not outlive it.
    FrameDocument document;
    document.Model() = frame;
    std::unique_ptr<QWidget> window;
    if (table == "sgCompare") {
        // The typed pointer is kept beside the owning one because SetFrame belongs to the window's
        // class, not to QWidget. The unique_ptr deletes the window at the end of the test, also
        // when a check fails.
        auto* elastic = new TfrmElastic;
        window.reset(elastic);
        // Default sections will do, since only the names of the quantities are compared and not
        // their values.
        elastic->SetFrame(frame, ElasticSections{});
    } else if (table == "sgLateral") {
        auto* lateral = new TfrmLateral;
        window.reset(lateral);
        lateral->SetFrame(frame, ElasticSections{});
    } else {
        auto* combinations = new TfrmCombinations(document);
        window.reset(combinations);
        // The model was replaced directly through the document, before this window existed, so the
        // test itself tells the window of the change.
        combinations->DocumentChanged();
    }
    const auto* view = window->findChild<QTableView*>(table);
    QVERIFY(view);
    QVERIFY(view->model()->rowCount() > 0);
    // Confirms that column 2, which quantities() reads by its number, is still the quantity
    // column; a moved column fails here with a clear message before the lists are compared.
    QCOMPARE(view->model()->headerData(2, Qt::Horizontal).toString(), QString("Quantity"));
    QCOMPARE(quantities(view->model()), expected);
}

QTEST_MAIN(TableUnitsTest)
#include "TableUnitsTest.moc"
