#include "widgets/StatusBar.h"

#include <QStatusTipEvent>

namespace kestrum {

StatusBar::StatusBar(QWidget* window) : QStatusBar(window) {
    window->installEventFilter(this);
}

void StatusBar::SetMessage(const QString& text) {
    message_ = text;
    showMessage(text);
}

// Status tips travel up to the window, where only a QMainWindow would show them; the empty tip
// that ends one brings the message back.
bool StatusBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::StatusTip)
        return QStatusBar::eventFilter(watched, event);
    const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    showMessage(tip.isEmpty() ? message_ : tip);
    return true;
}

} // namespace kestrum
