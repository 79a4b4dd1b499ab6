#pragma once

#include <QDialog>
#include <QStyle>

class QTextEdit;

namespace kestrum {

// A modal message box that shows its text exactly as given, never as markup, with an icon and a
// single OK button. Text too wide for the box wraps between words or, where a word alone is too
// long, anywhere; the box grows up to the screen's size, and what is still too long scrolls.
class TextMessageBox : public QDialog {
    Q_OBJECT
public:
    TextMessageBox(QStyle::StandardPixmap icon, const QString& title, const QString& text,
                   QWidget* parent = nullptr);

    QString text() const;

private:
    void fitTextToScreen();

    QTextEdit* text_;
};

} // namespace kestrum
