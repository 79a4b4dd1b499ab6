#pragma once

#include <QList>
#include <QObject>
#include <functional>

class QAction;
class QMenu;

namespace kestrum {

// The File menu's "Open Recent": filled from the recent files each time the File menu is about to
// show, so that the settings are read only then, and greyed out while the list is empty. An entry
// shows the file's name after a number to choose it by and the full path as its tips; choosing it
// hands the path to open; clear empties the list. The menu's own entries stay below the files.
class RecentFilesMenu : public QObject {
public:
    RecentFilesMenu(QMenu& fileMenu, QMenu& recentMenu, QAction& clear,
                    std::function<void(const QString& path)> open);

private:
    void Fill();

    QMenu& menu_;
    std::function<void(const QString& path)> open_;
    QList<QAction*> entries_;
};

} // namespace kestrum
