#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace kestrum {
class SpinLineEdit;

// The classic integer spin edit: a line edit with two small arrow buttons inside its right edge.
// The text is the truth: value() reads whatever the text says, unclamped, and only writes through
// setValue() clamp. With the editor disabled the user can still delete characters (so the text
// can fall outside the limits or become empty) but cannot type, paste or cut; the value is
// written back clamped when the focus leaves the box.
class SpinEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(bool editorEnabled READ editorEnabled WRITE setEditorEnabled)

public:
    explicit SpinEdit(QWidget* parent = nullptr);
    ~SpinEdit() override;

    // The integer in the text (decimal, optional sign); minValue() when the text is not one.
    int value() const;
    // Clamps to minValue()..maxValue() unless the two are equal; rewrites the text only when
    // its decimal form differs from the text.
    void setValue(int value);

    int minValue() const { return minValue_; }
    int maxValue() const { return maxValue_; }
    // Neither touches the text: a value outside the new limits stays until the next write.
    void setMinValue(int value) { minValue_ = value; }
    void setMaxValue(int value) { maxValue_ = value; }

    bool editorEnabled() const { return editorEnabled_; }
    void setEditorEnabled(bool enabled);

    QString text() const;
    QLineEdit* lineEdit() const;

    QSize sizeHint() const override;

signals:
    // After every change of the text.
    void changed();
    // The focus moved from the box to another control of the same window.
    void exited();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void step(int delta);
    void repeatStep(QToolButton* button, int delta);
    void leave();

    SpinLineEdit* edit_;
    QToolButton* upButton_;
    QToolButton* downButton_;
    int minValue_ = 0;
    int maxValue_ = 0;
    bool editorEnabled_ = true;
};

} // namespace kestrum
