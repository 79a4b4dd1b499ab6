#include "widgets/ModalDialog.h"

#include <QGuiApplication>
#include <QScreen>

namespace kestrum {

int ModalDialog::ShowModal() {
    if (!shownBefore_) {
        CenterOnDesktop(this);
        shownBefore_ = true;
    }
    return exec();
}

void ModalDialog::reject() {
    done(mrCancel);
}

void CenterOnDesktop(QWidget* window) {
    window->winId(); // once it exists, the platform window knows the frame around the client
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const QSize size = window->frameGeometry().size();
    window->move(std::max(0, desktop.x() + (desktop.width() - size.width()) / 2),
                 std::max(0, desktop.y() + (desktop.height() - size.height()) / 2));
}

} // namespace kestrum
