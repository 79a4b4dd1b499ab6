#pragma once

#include <QStatusBar>

namespace kestrum {

// The status bar of a window that is no QMainWindow: it says what the program last did until the
// next command says otherwise, and shows the status tips of the window's menus and controls in
// place of that while they are pointed at, as a QMainWindow's does.
class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* window);

    void SetMessage(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString message_;
};

} // namespace kestrum
