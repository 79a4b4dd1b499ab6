/*
 * Rebuilds a submenu of recent files whenever the File menu is about to show. Fill deletes its
 * former entries, reads the stored paths and adds one action per path, whose trigger passes that
 * path to the callback.
 */
#include "ui/RecentFilesMenu.h"

#include "ui/RecentFiles.h"
#include "widgets/HandlerGuard.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace kestrum {

namespace {

// "&3 office.json": an ampersand of the name is shown, not taken for the accelerator.
QString EntryText(int number, const QString& path) {
    QString name = QFileInfo(path).fileName();
    name.replace('&', "&&");
    // The name goes in last, so a "%1" inside it is not taken for a place to fill.
    return QString("&%1 %2").arg(number).arg(name);
}

} // namespace

RecentFilesMenu::RecentFilesMenu(QMenu& fileMenu, QMenu& recentMenu, QAction& clear,
                                 std::function<void(const QString& path)> open)
    : QObject(&recentMenu), menu_(recentMenu), open_(std::move(open)) {
    menu_.setToolTipsVisible(true);
    connect(&fileMenu, &QMenu::aboutToShow, this, [this] { RunGuarded([this] { Fill(); }); });
    connect(&clear, &QAction::triggered, this, [] { RunGuarded(ClearRecentFiles); });
}

void RecentFilesMenu::Fill() {
    // Deleting an action also takes it out of the menu, so afterwards the menu holds its own
    // entries alone.
    qDeleteAll(entries_);
    entries_.clear();
    const QStringList files = RecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        auto* entry = new QAction(EntryText(i + 1, path), this);
        entry->setToolTip(QDir::toNativeSeparators(path));
        entry->setStatusTip(entry->toolTip());
        connect(entry, &QAction::triggered, this,
                [this, path] { RunGuarded([&] { open_(path); }); });
        entries_ << entry;
    }
    // The new entries go before the menu's first own action; in an empty menu value(0) is null,
    // which makes insertActions append.
    menu_.insertActions(menu_.actions().value(0), entries_);
    menu_.menuAction()->setEnabled(!files.isEmpty());
}

} // namespace kestrum
