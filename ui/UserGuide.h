#pragma once

class QString;

namespace kestrum {

// Opens the user guide with the desktop's viewer for it: the installed guide, in the documentation
// folder beside programFolder (an installed program's), else the one of the source tree in
// sourceFolder. Throws when there is neither, or no viewer.
void OpenUserGuide(const QString& programFolder, const QString& sourceFolder);
// The same for this program and the source tree it was built from.
void OpenUserGuide();

} // namespace kestrum
