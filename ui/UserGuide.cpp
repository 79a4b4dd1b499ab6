/*
 * Finds the user guide on disk and hands it to the desktop's viewer; the form without arguments
 * supplies the running program's folder and the source tree's path.
 */
#include "ui/UserGuide.h"

#include "numeric/Errors.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace kestrum {

void OpenUserGuide(const QString& programFolder, const QString& sourceFolder) {
    // Where packaging/ installs the manual: /usr/bin/kestrum reads
    // /usr/share/doc/kestrum/docs/user-guide.md.
    const QString installed =
        QDir::cleanPath(programFolder + "/../share/doc/kestrum/docs/user-guide.md");
    const QString source = QDir::cleanPath(sourceFolder + "/docs/user-guide.md");
    // The installed copy wins when both exist. A folder of that name does not count, and an empty
    // string means neither was found.
    const QString guide = QFileInfo(installed).isFile() ? installed
                          : QFileInfo(source).isFile()  ? source
                                                        : QString();
    // Names just the installed path, the place where a user would expect the guide.
    if (guide.isEmpty())
        throw KestrumError("The user guide is not installed: there is no " +
                           QDir::toNativeSeparators(installed).toStdString());
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(guide)))
        throw KestrumError("No program is set to show " +
                           QDir::toNativeSeparators(guide).toStdString());
}

void OpenUserGuide() {
    OpenUserGuide(QCoreApplication::applicationDirPath(), KESTRUM_SOURCE_DIR);
}

} // namespace kestrum
