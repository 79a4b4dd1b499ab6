/*
 * Checks how errors reach the user as modal boxes: the title made from a program path, the text a
 * message turns into, the box's place and size on the screen, and the guard that turns exceptions
 * into boxes. A box blocks the code that opens it, so the tests first create a NextBox, whose
 * queued call runs inside the box's own event loop, copies what the box shows into a SeenBox and
 * presses OK. The test then goes on with the copy, and checks its closed flag before relying on
 * the other fields.
 */
#include "widgets/ErrorBox.h"

#include "gui/FileDialogs.h"
#include "numeric/Errors.h"
#include "widgets/HandlerGuard.h"
#include "widgets/SaveFileDialog.h"
#include "widgets/TextMessageBox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <stdexcept>

using namespace kestrum;

namespace {

// What a box showed before it was closed with its OK button.
struct SeenBox {
    // Set last, after the click, so true means that a box was found and every other field was
    // filled.
    bool closed = false;
    QString objectName;
    QString title;
    QString text;
    qsizetype buttons = 0;
    QWidget* parent = nullptr;
    QRect frame;
    // Measured while the box is open: the laid-out document is no taller than the part of the view
    // that shows it.
    bool wholeTextInView = false;
    bool scrolls = false;
};

// A modal box runs its own event loop once shown, so the answer is queued before the box opens,
// on an object of the test's own, so that it never outlives the test.
struct NextBox {
    NextBox();
    // Receiver of the queued call. Qt drops calls still waiting for a destroyed receiver, so the
    // call cannot write to seen once this object is gone.
    QObject scope;
    SeenBox seen;
};

NextBox::NextBox() {
    // The call keeps a reference to this object's seen, so a NextBox has to stay where it was
    // built; its QObject member already rules out copying.
    QMetaObject::invokeMethod(
        &scope,
        [&seen = seen] {
            auto* box = qobject_cast<TextMessageBox*>(QApplication::activeModalWidget());
            // A failed QVERIFY returns from this lambda only, not from the test. The test notices
            // because closed stays false.
            QVERIFY(box && box->isVisible());
            seen.objectName = box->objectName();
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.buttons = box->findChild<QDialogButtonBox*>()->buttons().size();
            seen.parent = box->parentWidget();
            seen.frame = box->frameGeometry();
            auto* view = box->findChild<QTextEdit*>();
            // Both view measurements have to come before the click: it hides the box, and a scroll
            // bar in a hidden box no longer counts as visible.
            seen.wholeTextInView = view->document()->size().height() <= view->viewport()->height();
            seen.scrolls = view->verticalScrollBar()->isVisible();
            box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            seen.closed = true;
        },
        Qt::QueuedConnection);
}

struct Handlers {
    int calls = 0;
    void Fail() {
        ++calls;
        throw kestrum::OverflowError();
    }
};

enum class Thrown { KestrumError, StdException, Other };

// Gives the guard one exception of each kind it has to tell apart. The int is no std::exception
// and carries no message, so it can only be caught by a handler for everything.
void Throw(Thrown what) {
    switch (what) {
    case Thrown::KestrumError:
        throw kestrum::OverflowError();
    case Thrown::StdException:
        throw std::runtime_error("Disk on fire");
    case Thrown::Other:
        throw 42;
    }
}

} // namespace

class ErrorBoxTest : public QObject {
    Q_OBJECT

private slots:
    void titleFromPath_data();
    void titleFromPath();
    void boxShowsTheErrorText_data();
    void boxShowsTheErrorText();
    void boxSitsOverTheActiveWindow();
    void longTextWrapsWithinTheScreen_data();
    void longTextWrapsWithinTheScreen();
    void folderWarningShowsThePathAsTyped();
    void laterBoxWaitsForTheEventLoop();
    void guardReportsAndReturns_data();
    void guardReportsAndReturns();
    void guardedSlotRunsTheMemberThroughTheGuard();
};

// The folders are dropped, the rest is cut at the first dot, the first letter stays and the others
// become lower case. "C:/x/KESTRUM.EXE" gives "KESTRUM", then "Kestrum"; "/a/.hidden" has its dot
// at the front, so nothing is left.
void ErrorBoxTest::titleFromPath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("upper-case Windows name") << "C:/x/KESTRUM.EXE"
                                             << "Kestrum";
    QTest::newRow("no extension") << "/usr/bin/kestrum"
                                  << "kestrum";
    QTest::newRow("cut at the first dot") << "/a/my.prog.v2"
                                          << "my";
    QTest::newRow("first letter kept as it is") << "/a/kESTRUM"
                                                << "kestrum";
    QTest::newRow("non-ASCII letters") << "/a/ÄRGER.exe"
                                       << "Ärger";
    QTest::newRow("dot in the folder only") << "/a.b/Frame"
                                            << "Frame";
    QTest::newRow("name starting with a dot") << "/a/.hidden"
                                              << "";
}

void ErrorBoxTest::titleFromPath() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitleFromPath(path), title);
}

void ErrorBoxTest::boxShowsTheErrorText_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("full stop added")
        << QByteArray("Floating point overflow") << "Floating point overflow.";
    QTest::newRow("full stop present") << QByteArray("Cannot create file \"/x/y\". Denied.")
                                       << "Cannot create file \"/x/y\". Denied.";
    // The bytes C3 84 are the UTF-8 form of Ä, so they must become one letter and not two.
    QTest::newRow("UTF-8 path") << QByteArray("Cannot create file \"/tmp/\xC3\x84\". No space")
                                << "Cannot create file \"/tmp/Ä\". No space.";
    // A lone C4 followed by a quote is not valid UTF-8, so the text has to be read as Latin-1,
    // where C4 is Ä.
    QTest::newRow("Latin-1 text") << QByteArray("'\xC4' is not a valid floating point value")
                                  << "'Ä' is not a valid floating point value.";
    QTest::newRow("markup as typed") << QByteArray("'<b>12</b><br>x&amp;' is not a valid value")
                                     << "'<b>12</b><br>x&amp;' is not a valid value.";
}

void ErrorBoxTest::boxShowsTheErrorText() {
    QFETCH(QByteArray, message);
    QFETCH(QString, text);
    NextBox next;
    const SeenBox& seen = next.seen;
    ShowErrorBox(message.toStdString());
    QVERIFY(seen.closed);
    QCOMPARE(seen.objectName, QStringLiteral("ErrorBox"));
    QCOMPARE(seen.text, text);
    // Follows the title rule for a program named ErrorBoxTest: the first letter is kept, the later
    // capitals are lowered.
    QCOMPARE(seen.title, QStringLiteral("Errorboxtest"));
    QCOMPARE(seen.buttons, 1);
}

void ErrorBoxTest::boxSitsOverTheActiveWindow() {
    QWidget window;
    window.show();
    // The box is expected to take the active window as its parent, so the window must really be
    // active before the error is shown.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    NextBox next;
    const SeenBox& seen = next.seen;
    ShowErrorBox("Stream write error");
    QVERIFY(seen.closed);
    QCOMPARE(seen.parent, &window);
}

// The first two texts, 3200 digits without a break and 500 times six characters, must fit without
// scrolling. The first can only wrap inside the word. The 60000 letters must scroll.
void ErrorBoxTest::longTextWrapsWithinTheScreen_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("one word") << QString(3200, u'7') << false;
    QTest::newRow("words") << QString("12345 ").repeated(500) << false;
    QTest::newRow("beyond any screen") << QString(60000, u'x') << true;
}

// A text pasted into a box comes back in its message whole: the box shows all of it on the
// screen, and scrolls only when the whole screen is too small.
void ErrorBoxTest::longTextWrapsWithinTheScreen() {
    QFETCH(QString, typed);
    QFETCH(bool, scrolls);
    NextBox next;
    const SeenBox& seen = next.seen;
    ShowErrorBox(ConvertError(typed.toStdString()).what());
    QVERIFY(seen.closed);
    QCOMPARE(seen.text, "'" + typed + "' is not a valid floating point value.");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(seen.scrolls, scrolls);
    // A scrolling box must use most of the height before it scrolls: on a screen with 800 usable
    // pixels, 800 * 3 / 4 = 600, so the frame has to be taller than 600.
    if (scrolls)
        QVERIFY(seen.frame.height() > screen.height() * 3 / 4);
    else
        QVERIFY(seen.wholeTextInView);
    QVERIFY2(screen.contains(seen.frame), qPrintable(QString("%1,%2 %3x%4")
                                                         .arg(seen.frame.x())
                                                         .arg(seen.frame.y())
                                                         .arg(seen.frame.width())
                                                         .arg(seen.frame.height())));
}

// The save dialog refuses a folder that does not exist and names it as typed.
void ErrorBoxTest::folderWarningShowsThePathAsTyped() {
    SaveFileDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The tags and the &amp; would vanish from the warning if it were shown as rich text.
    const QString typed = "/no-such-<b>folder</b>&amp;/x.txt";
    typeFileName(&dialog, typed);
    NextBox next;
    const SeenBox& seen = next.seen;
    dialog.accept();
    QVERIFY(seen.closed);
    QCOMPARE(seen.objectName, QStringLiteral("FolderWarning"));
    QCOMPARE(seen.text, typed + "\nThe folder does not exist. Check the path and try again.");
    // The refusal leaves the dialog open, so the user can correct the path.
    QVERIFY(dialog.isVisible());
}

// ShowErrorBoxLater must return without opening anything. The NextBox is created after it on
// purpose: its call looks for a modal box just once, so the error's box has to be queued ahead of
// it.
void ErrorBoxTest::laterBoxWaitsForTheEventLoop() {
    RunGuarded([] { throw kestrum::ZeroDivideError(); }, ShowErrorBoxLater);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    NextBox next;
    const SeenBox& seen = next.seen;
    // Keeps the event loop turning until the box has opened and been closed, or the wait times
    // out.
    QTRY_VERIFY(seen.closed);
    QCOMPARE(seen.text, QStringLiteral("Floating point division by zero."));
}

void ErrorBoxTest::guardReportsAndReturns_data() {
    QTest::addColumn<Thrown>("thrown");
    QTest::addColumn<QString>("text");
    QTest::newRow("our error") << Thrown::KestrumError << "Floating point overflow.";
    QTest::newRow("standard exception") << Thrown::StdException << "Disk on fire.";
    QTest::newRow("anything else") << Thrown::Other << "An unknown error occurred.";
}

void ErrorBoxTest::guardReportsAndReturns() {
    QFETCH(Thrown, thrown);
    QFETCH(QString, text);
    NextBox next;
    const SeenBox& seen = next.seen;
    // Stays false only if the exception leaves the function at once; reaching the checks below
    // shows that the guard did not let it through.
    bool ranOn = false;
    RunGuarded([&] {
        Throw(thrown);
        ranOn = true;
    });
    QVERIFY(seen.closed);
    QVERIFY(!ranOn);
    QCOMPARE(seen.text, text);
}

// A signal with an argument reaches a member handler that takes none.
void ErrorBoxTest::guardedSlotRunsTheMemberThroughTheGuard() {
    QPushButton button;
    Handlers handlers;
    // The connection is direct, so click() returns only after the member has thrown and the box
    // has been closed.
    QObject::connect(&button, &QPushButton::clicked, &button, Guarded(&handlers, &Handlers::Fail));
    NextBox next;
    const SeenBox& seen = next.seen;
    button.click();
    QCOMPARE(handlers.calls, 1);
    QVERIFY(seen.closed);
    QCOMPARE(seen.text, QStringLiteral("Floating point overflow."));
}

// Supplies main with a QApplication. The moc output is included below because the Q_OBJECT class
// is declared in a .cpp file.
QTEST_MAIN(ErrorBoxTest)
#include "ErrorBoxTest.moc"
