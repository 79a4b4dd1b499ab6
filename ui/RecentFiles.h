#pragma once

#include <QStringList>

namespace kestrum {

// The frame files last opened or saved, as full paths, the most recent first, each once, at most
// MaxRecentFiles of them. They are kept in the user's settings under the organisation and
// application names the program's entry sets, read and written only by these calls, so that a
// run that opens and saves no frame leaves the settings as they were.
inline constexpr int MaxRecentFiles = 8;

QStringList RecentFiles();
void AddRecentFile(const QString& path);
void RemoveRecentFile(const QString& path);
void ClearRecentFiles();

} // namespace kestrum
