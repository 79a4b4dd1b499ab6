// The baseline: a minimal Qt 6 program that shows one empty QMainWindow and ends once it has
// first been painted.

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

namespace {

class QuitAfterPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, &QApplication::quit);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int, char* argv[]) {
    int argc = 1;
    QApplication app(argc, argv);
    QMainWindow window;
    QuitAfterPaint quitAfterPaint;
    window.installEventFilter(&quitAfterPaint);
    window.show();
    return app.exec();
}
