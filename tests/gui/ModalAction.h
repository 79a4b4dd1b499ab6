#pragma once

// A modal window runs its own event loop, so a test acts on it from an action queued before the
// window opens. The action waits until a modal window of the wanted kind is showing and is the
// active window, with its focus in place, and then runs once.
//
// The action belongs to the WhenModal object: it never runs after that object is gone, so it can
// safely use the test's locals. If no such window comes, it gives up after ten seconds and closes
// whatever modal window is open, so that the test fails instead of hanging.

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

template <class Modal> class WhenModal {
public:
    explicit WhenModal(std::function<void(Modal*)> action) : action_(std::move(action)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(10);
    }
    WhenModal(const WhenModal&) = delete;
    WhenModal& operator=(const WhenModal&) = delete;

    bool acted() const { return acted_; }

private:
    void poll() {
        QWidget* open = QApplication::activeModalWidget();
        auto* modal = qobject_cast<Modal*>(open);
        // A modal window is shown at once, but made the active window only when the platform's
        // activation arrives; until then keys would go to the window below it.
        if (modal && modal->isVisible() && QApplication::activeWindow() == modal) {
            timer_.stop();
            acted_ = true;
            action_(modal);
        } else if (deadline_.hasExpired()) {
            timer_.stop();
            qWarning("WhenModal: no modal window of the wanted kind became active");
            if (open)
                open->close();
        }
    }

    std::function<void(Modal*)> action_;
    QTimer timer_;
    QDeadlineTimer deadline_{10000};
    bool acted_ = false;
};
