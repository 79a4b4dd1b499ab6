#pragma once

#include <QObject>

class QWidget;

namespace kestrum {

// Keeps a child widget's distances to the given edges of its parent as the parent is resized:
// anchored to left and right it stretches, to the right alone it moves. The distances are those
// the widget has when anchored, so anchor after the window has its designed size.
class Anchors : public QObject {
public:
    static void Apply(QWidget* widget, Qt::Edges edges);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Anchors(QWidget* widget, Qt::Edges edges);

    QWidget* widget_;
    Qt::Edges edges_;
    int rightGap_;
    int bottomGap_;
};

} // namespace kestrum
