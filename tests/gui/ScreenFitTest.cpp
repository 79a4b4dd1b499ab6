// The program's windows on a screen too small for them: a 1280 x 1024 screen scaled by two, so
// 640 x 512 in the windows' own pixels, with a frame around every window. The main window is too
// wide for it, the results window too high and the elastic check both; the editors fit. Every
// edit box shows its whole value.

#include "gui/GuiTestSupport.h"
#include "model/Analysis.h"
#include "support/TestFrames.h"
#include "ui/UAnalys.h"
#include "ui/UDiagrams.h"
#include "ui/UElastic.h"
#include "widgets/WindowPlacement.h"

#include <QAction>
#include <QComboBox>
#include <QScreen>
#include <QTemporaryFile>

using namespace kestrum;

namespace {

// What a window showed of its place, taken while it was open.
struct Placed {
    QSize designed;
    QSize size;
    QSize minimum;
    QRect frame;
    QRect available;
    QStringList fieldsCut;
};

// The initialiser goes by position, and the first three fields are all QSize, so reordering the
// fields of Placed without this list would still compile and mix up the sizes.
Placed placed(QWidget* window, QSize designed) {
    return {designed,
            window->size(),
            window->minimumSize(),
            window->frameGeometry(),
            window->screen()->availableGeometry(),
            fieldsCut(window)};
}

// Shrunk only as far as the frame needs to fit the screen, never below its minimum, and on it.
void checkFitted(const Placed& window) {
    // What the frame adds in width and height. isEmpty() is true if either is zero or less, so the
    // frame must add to both.
    const QSize frameExtra = window.frame.size() - window.size;
    QVERIFY(!frameExtra.isEmpty()); // the test means to cover a frame
    // Width and height are limited separately. If the frame adds 4 to the width, a main window
    // designed 711 wide becomes 640 - 4 = 636, which is still above its minimum of 624.
    const QSize expected =
        window.designed.boundedTo(window.available.size() - frameExtra).expandedTo(window.minimum);
    QCOMPARE(window.size, expected);
    QVERIFY(window.available.contains(window.frame));
    QCOMPARE(window.fieldsCut, QStringList());
}

} // namespace

class ScreenFitTest : public QObject, private MainWindowFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theScreenIsSmall();
    void mainWindowIsShrunkToTheScreen();
    void resultsWindowIsShrunkToTheScreen();
    void editorsThatFitKeepTheirSize();
    void elasticCheckIsShrunkToTheScreen();
    void diagramsWindowIsShrunkToTheScreenWithItsButtonsAndLists();
};

// Builds the windows without showing them, because the tests need the designed size from before
// the first showing. The main pointer refers into windows, so it is set again after each emplace.
void ScreenFitTest::init() {
    document = FrameDocument();
    windows.emplace(document);
    main = &windows->frmMain;
}

void ScreenFitTest::cleanup() {
    closeWindows();
}

// Checks that the configuration written in main() took effect. Without the small screen, the
// fitting tests could pass with nothing to shrink.
void ScreenFitTest::theScreenIsSmall() {
    QCOMPARE(main->screen()->geometry().size(), QSize(640, 512));
    QVERIFY(main->width() > 640 - 4);
    QVERIFY(windows->frmAnalys.height() > 512);
}

void ScreenFitTest::mainWindowIsShrunkToTheScreen() {
    // Taken before PlaceForFirstShowing, which may already resize the window.
    const QSize designed = main->size();
    PlaceForFirstShowing(main); // as the program's start does
    main->show();
    QVERIFY(QTest::qWaitForWindowActive(main));
    checkFitted(placed(main, designed));
    QCOMPARE(child<QWidget>("pbPreview")->width(), main->width() - 169); // anchors still hold
}

void ScreenFitTest::resultsWindowIsShrunkToTheScreen() {
    main->show();
    QVERIFY(QTest::qWaitForWindowActive(main));
    const QSize designed = windows->frmAnalys.size();
    Placed seen;
    const WhenModal<TfrmAnalys> results([&](TfrmAnalys* window) {
        // The lambda only measures and closes. A failing check in here would return before Close1
        // was triggered, so the checks wait until the click below has returned.
        seen = placed(window, designed);
        window->findChild<QAction*>("Close1")->trigger();
    });
    child<QPushButton>("btnAnalys")->click();
    QVERIFY(results.acted());
    checkFitted(seen);
}

void ScreenFitTest::editorsThatFitKeepTheirSize() {
    main->show();
    QVERIFY(QTest::qWaitForWindowActive(main));
    for (const char* button : {"btnW", "btnGrid"}) {
        // ModalDialog is the common base of both editors, so one action serves either. Each pass
        // makes its own WhenModal, as one acts only once.
        const WhenModal<ModalDialog> editor([&](ModalDialog* dialog) {
            const Placed seen = placed(dialog, dialog->size());
            // Both sizes are below 640 x 512, so the literal sizes show that nothing was shrunk.
            // QByteArray makes this compare the text; two plain char pointers would compare
            // addresses.
            QCOMPARE(seen.size, button == QByteArray("btnW") ? QSize(503, 375) : QSize(299, 411));
            QVERIFY(seen.available.contains(seen.frame));
            QCOMPARE(seen.fieldsCut, QStringList());
            dialog->reject();
        });
        child<QPushButton>(button)->click();
        QVERIFY(editor.acted());
    }
}

void ScreenFitTest::elasticCheckIsShrunkToTheScreen() {
    const FrameModel analysed = Analysed(StartupFrame());
    TfrmElastic check;
    // The frame is set before the size is read, so the designed size is that of the window with
    // its contents.
    check.SetFrame(analysed, ElasticSections{});
    const QSize designed = check.size();
    Placed seen;
    const WhenModal<TfrmElastic> shown([&](TfrmElastic* window) {
        seen = placed(window, designed);
        window->reject();
    });
    check.ShowModal();
    QVERIFY(shown.acted());
    // The window must be too large in both directions, or checkFitted would not show shrinking in
    // each.
    QVERIFY(designed.width() > 640 && designed.height() > 512);
    checkFitted(seen);
}

void ScreenFitTest::diagramsWindowIsShrunkToTheScreenWithItsButtonsAndLists() {
    main->show();
    QVERIFY(QTest::qWaitForWindowActive(main));
    Placed seen;
    QList<QRect> buttons;
    QStringList squeezed; // lists narrower than their longest entry
    const WhenModal<TfrmAnalys> results([&](TfrmAnalys* window) {
        // Ctrl+D opens the diagrams from the results window, so they are looked up as its child
        // and measured while it is still open.
        QTest::keyClick(window, Qt::Key_D, Qt::ControlModifier);
        auto* diagrams = window->findChild<TfrmDiagrams*>();
        QVERIFY(diagrams && QTest::qWaitForWindowExposed(diagrams));
        // The designed size is given as numbers because the window is first reached here after it
        // has been shown, when its own size may already be the reduced one.
        seen = placed(diagrams, QSize(900, 680));
        for (const QPushButton* button : diagrams->findChildren<QPushButton*>())
            buttons << QRect(button->mapTo(diagrams, QPoint(0, 0)), button->size());
        for (const QComboBox* list : diagrams->findChildren<QComboBox*>()) {
            buttons << QRect(list->mapTo(diagrams, QPoint(0, 0)), list->size());
            if (list->width() < list->sizeHint().width())
                squeezed << list->objectName();
        }
        window->findChild<QAction*>("Close1")->trigger();
    });
    child<QPushButton>("btnAnalys")->click();
    QVERIFY(results.acted());
    checkFitted(seen);
    // Six buttons and four lists. The count keeps the loop below from passing on an empty list,
    // and must change when a button or list is added.
    QCOMPARE(buttons.size(), 6 + 4); // and the lists
    for (const QRect& button : buttons)
        QVERIFY(QRect(QPoint(0, 0), seen.size).contains(button));
    QCOMPARE(squeezed, QStringList());
}

// Written out instead of using QTEST_MAIN because the platform and scale must be in the
// environment before QApplication is constructed, which reads them.
int main(int argc, char* argv[]) {
    QTemporaryFile config;
    if (!config.open())
        return 1;
    config.write(R"({"windowFrameMargins": true,
                     "screens": [{"name": "small", "x": 0, "y": 0, "width": 1280, "height": 1024,
                                  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    // Closing writes out the buffered text so that the platform plugin can read it. The file
    // itself stays until config is destroyed, after app.
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    // The screen is configured unscaled, so this factor alone turns 1280 x 1024 into 640 x 512.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    ScreenFitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ScreenFitTest.moc"
