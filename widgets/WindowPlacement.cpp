#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace kestrum {

namespace {

QSize FrameAround(const QWidget* window) {
    return window->frameGeometry().size() - window->size();
}

// Once it exists, a platform window knows its frame, on most platforms; on X11 only once the
// window manager has shown it, and until then a window already shown stands in for it.
QSize ExpectedFrameAround(QWidget* window) {
    window->winId();
    if (const QSize frame = FrameAround(window); !frame.isEmpty())
        return frame;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() && !FrameAround(other).isEmpty())
            return FrameAround(other);
    }
    return {0, 0};
}

} // namespace

void PlaceForFirstShowing(QWidget* window) {
    const QScreen* screen = window->screen();
    const QSize frame = ExpectedFrameAround(window);
    const QRect available = screen->availableGeometry();
    const QSize room = available.size() - frame;
    const bool fits = window->width() <= room.width() && window->height() <= room.height();
    if (!fits)
        window->resize(window->size().boundedTo(room).expandedTo(window->minimumSize()));
    const QSize outer = window->size() + frame;
    const QRect area = fits ? screen->virtualGeometry() : available;
    // Even a window whose minimum size is too large keeps its title bar on the area.
    const QPoint least = fits ? QPoint(0, 0) : available.topLeft();
    window->move(std::max(least.x(), area.x() + (area.width() - outer.width()) / 2),
                 std::max(least.y(), area.y() + (area.height() - outer.height()) / 2));
}

} // namespace kestrum
