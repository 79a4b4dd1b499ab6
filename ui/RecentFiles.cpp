/*
 * Keeps a list of file paths in QSettings under one key. Adding, removing and clearing read the
 * stored list first, and a changed list goes back whole through WriteRecentFiles, which removes
 * the key when the list is empty.
 */
#include "ui/RecentFiles.h"

#include <QFileInfo>
#include <QSettings>

namespace kestrum {

namespace {

const QString RecentFilesKey = QStringLiteral("recentFiles");

void WriteRecentFiles(const QStringList& files) {
    QSettings settings;
    if (files.isEmpty())
        settings.remove(RecentFilesKey);
    else
        settings.setValue(RecentFilesKey, files);
}

} // namespace

QStringList RecentFiles() {
    return QSettings().value(RecentFilesKey).toStringList();
}

void AddRecentFile(const QString& path) {
    const QString file = QFileInfo(path).absoluteFilePath();
    QStringList files = RecentFiles();
    // Taking the path out first moves a repeated file to the front. With eight other files stored,
    // the list grows to nine and mid drops the oldest.
    files.removeAll(file);
    files.prepend(file);
    WriteRecentFiles(files.mid(0, MaxRecentFiles));
}

void RemoveRecentFile(const QString& path) {
    QStringList files = RecentFiles();
    if (files.removeAll(path) > 0)
        WriteRecentFiles(files);
}

void ClearRecentFiles() {
    if (!RecentFiles().isEmpty())
        WriteRecentFiles({});
}

} // namespace kestrum
