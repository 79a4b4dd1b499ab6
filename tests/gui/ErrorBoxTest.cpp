#include "widgets/ErrorBox.h"

#include "model/Errors.h"
#include "widgets/HandlerGuard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

using namespace kestrum;

namespace {

// What the error box showed before the queued action closed it with its OK button.
struct SeenBox {
    bool closed = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    qsizetype buttons = 0;
    QMessageBox::StandardButtons standardButtons;
    QWidget* parent = nullptr;
};

// A modal box runs its own event loop, so it is closed from a timer that waits for it to show.
void CloseNextErrorBox(SeenBox& seen) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->objectName() != "ErrorBox")
            return;
        timer->stop();
        timer->deleteLater();
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->buttons().size();
        seen.standardButtons = box->standardButtons();
        seen.parent = box->parentWidget();
        box->button(QMessageBox::Ok)->click();
        seen.closed = true;
    });
    timer->start(0);
}

struct Handlers {
    int calls = 0;
    void Fail() {
        ++calls;
        throw kestrum::OverflowError();
    }
};

enum class Thrown { KestrumError, StdException, Other };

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
    void laterBoxWaitsForTheEventLoop();
    void guardReportsAndReturns_data();
    void guardReportsAndReturns();
    void guardedSlotRunsTheMemberThroughTheGuard();
};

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
    QTest::newRow("UTF-8 path") << QByteArray("Cannot create file \"/tmp/\xC3\x84\". No space")
                                << "Cannot create file \"/tmp/Ä\". No space.";
    QTest::newRow("Latin-1 text") << QByteArray("'\xC4' is not a valid floating point value")
                                  << "'Ä' is not a valid floating point value.";
}

void ErrorBoxTest::boxShowsTheErrorText() {
    QFETCH(QByteArray, message);
    QFETCH(QString, text);
    SeenBox seen;
    CloseNextErrorBox(seen);
    ShowErrorBox(message.toStdString());
    QVERIFY(seen.closed);
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.title, QStringLiteral("Errorboxtest"));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, 1);
    QCOMPARE(seen.standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void ErrorBoxTest::boxSitsOverTheActiveWindow() {
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    SeenBox seen;
    CloseNextErrorBox(seen);
    ShowErrorBox("Stream write error");
    QVERIFY(seen.closed);
    QCOMPARE(seen.parent, &window);
}

void ErrorBoxTest::laterBoxWaitsForTheEventLoop() {
    RunGuarded([] { throw kestrum::ZeroDivideError(); }, ShowErrorBoxLater);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    SeenBox seen;
    CloseNextErrorBox(seen);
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
    SeenBox seen;
    CloseNextErrorBox(seen);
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
    QObject::connect(&button, &QPushButton::clicked, &button, Guarded(&handlers, &Handlers::Fail));
    SeenBox seen;
    CloseNextErrorBox(seen);
    button.click();
    QCOMPARE(handlers.calls, 1);
    QVERIFY(seen.closed);
    QCOMPARE(seen.text, QStringLiteral("Floating point overflow."));
}

QTEST_MAIN(ErrorBoxTest)
#include "ErrorBoxTest.moc"
