#pragma once

// Modal windows run their own event loop, so a test acts on them from a queued action: it waits
// until a modal widget of the wanted kind is showing, then runs once.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

template <class Modal>
void WhenModal(std::function<void(Modal*)> action, QWidget* notThis = nullptr) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, action, notThis, ticks = 0]() mutable {
        auto* modal = qobject_cast<Modal*>(QApplication::activeModalWidget());
        if (!modal || modal == notThis || !modal->isVisible()) {
            if (++ticks == 1000) { // ten seconds: the test has failed, let it end
                qWarning("WhenModal: no modal window appeared");
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start(10);
}
