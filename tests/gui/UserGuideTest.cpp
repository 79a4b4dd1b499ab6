// Help > User guide: which guide it opens, without starting a viewer.

#include "ui/UserGuide.h"

#include "gui/GuiTestSupport.h"
#include "support/Files.h"
#include "widgets/HandlerGuard.h"

#include <QDesktopServices>
#include <QTemporaryDir>
#include <QUrl>

using namespace kestrum;

namespace {

// Takes the files the desktop was asked to open, in place of their viewer.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    OpenedUrls() { QDesktopServices::setUrlHandler("file", this, "open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler("file"); }

    Q_INVOKABLE void open(const QUrl& url) { urls << url; }

    QList<QUrl> urls;
};

} // namespace

class UserGuideTest : public QObject, private MainWindowFixture {
    Q_OBJECT

private slots:
    void init() { showWindows(); }
    void cleanup() { closeWindows(); }

    void theInstalledGuideComesBeforeTheSourceTrees_data();
    void theInstalledGuideComesBeforeTheSourceTrees();
    void f1OpensThisBuildsGuide();
};

void UserGuideTest::theInstalledGuideComesBeforeTheSourceTrees_data() {
    QTest::addColumn<QStringList>("guides"); // under the folder of the test
    QTest::addColumn<QString>("opened");     // or, with none, the error's text after the folder
    const QString installed = "usr/share/doc/kestrum/docs/user-guide.md";
    const QString source = "src/docs/user-guide.md";
    QTest::newRow("installed") << QStringList{installed, source} << installed;
    QTest::newRow("source tree") << QStringList{source} << source;
    QTest::newRow("neither") << QStringList{} << QString();
}

void UserGuideTest::theInstalledGuideComesBeforeTheSourceTrees() {
    QFETCH(QStringList, guides);
    QFETCH(QString, opened);
    QTemporaryDir dir;
    for (const QString& guide : guides) {
        QVERIFY(QDir(dir.path()).mkpath(QFileInfo(dir.filePath(guide)).path()));
        WriteFile(dir.filePath(guide).toStdString(), "# User guide\n");
    }
    const OpenedUrls desktop;
    CaughtErrorBoxes boxes;
    RunGuarded([&] { OpenUserGuide(dir.filePath("usr/bin"), dir.filePath("src")); });
    if (opened.isEmpty()) {
        QCOMPARE(desktop.urls, QList<QUrl>());
        QCOMPARE(boxes.texts,
                 QStringList{"The user guide is not installed: there is no " +
                             dir.filePath("usr/share/doc/kestrum/docs/user-guide.md") + "."});
    } else {
        QCOMPARE(desktop.urls, QList<QUrl>{QUrl::fromLocalFile(dir.filePath(opened))});
        QCOMPARE(boxes.texts, QStringList());
    }
}

// The tests are not installed, so the guide is the source tree's.
void UserGuideTest::f1OpensThisBuildsGuide() {
    const OpenedUrls desktop;
    press(Qt::Key_F1);
    QCOMPARE(desktop.urls, QList<QUrl>{QUrl::fromLocalFile(
                               QDir::cleanPath(KESTRUM_EXAMPLES_DIR "/../docs/user-guide.md"))});
}

QTEST_MAIN(UserGuideTest)
#include "UserGuideTest.moc"
