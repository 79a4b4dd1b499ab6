/*
 * Lets a widget follow its parent's size by filtering the parent's resize events and restoring the
 * gaps recorded at the start.
 */
#include "widgets/Anchors.h"

#include <QEvent>
#include <QWidget>

namespace kestrum {

void Anchors::Apply(QWidget* widget, Qt::Edges edges) {
    // The filter is a child of the widget, so Qt deletes it along with the widget.
    widget->parentWidget()->installEventFilter(new Anchors(widget, edges));
}

Anchors::Anchors(QWidget* widget, Qt::Edges edges)
    : QObject(widget), widget_(widget), edges_(edges) {
    const QWidget* parent = widget->parentWidget();
    // In a parent 400 wide, a widget at 10 with width 290 has a gap of 100. At 500 it becomes 390
    // wide, or moves to 110 if anchored right only.
    rightGap_ = parent->width() - (widget->x() + widget->width());
    bottomGap_ = parent->height() - (widget->y() + widget->height());
}

bool Anchors::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Resize)
        return false;
    const QWidget* parent = static_cast<QWidget*>(watched);
    QRect r = widget_->geometry();
    const int right = parent->width() - rightGap_;
    const int bottom = parent->height() - bottomGap_;
    if (edges_.testFlag(Qt::RightEdge)) {
        if (edges_.testFlag(Qt::LeftEdge))
            r.setWidth(right - r.x());
        else
            r.moveLeft(right - r.width());
    }
    if (edges_.testFlag(Qt::BottomEdge)) {
        if (edges_.testFlag(Qt::TopEdge))
            r.setHeight(bottom - r.y());
        else
            r.moveTop(bottom - r.height());
    }
    widget_->setGeometry(r);
    return false;
}

} // namespace kestrum
