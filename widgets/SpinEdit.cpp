#include "widgets/SpinEdit.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <climits>
#include <functional>
#include <optional>

namespace kestrum {

namespace {

constexpr int ButtonWidth = 15;
constexpr int RepeatDelayMs = 400;
constexpr int RepeatIntervalMs = 100;

// Decimal digits with an optional sign, within the int range; anything else is not an integer.
std::optional<int> ParseInteger(const QString& text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    long long magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > -static_cast<long long>(INT_MIN))
            return std::nullopt;
    }
    const long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT_MAX)
        return std::nullopt;
    return static_cast<int>(signedValue);
}

bool IsPasteOrCut(const QKeyEvent* event) {
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // Ctrl+K cuts the rest of the line to the clipboard on X11.
    return event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut) ||
           event->matches(QKeySequence::DeleteEndOfLine) ||
           (shift && (event->key() == Qt::Key_Insert || event->key() == Qt::Key_Delete));
}

// Mirrors what a line edit would insert: printable text, unless Control (with or without
// Shift) makes the key a shortcut.
bool TypesCharacter(const QKeyEvent* event) {
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const auto modifiers =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (modifiers == Qt::ControlModifier)
        return false;
    const char16_t c = text.front().unicode();
    return c >= 0x20 && c != 0x7f;
}

} // namespace

// The box's line edit. Locked, it lets the user move, select and delete forward, but types,
// pastes and cuts nothing. It reports the arrow keys and the moment the focus leaves it for
// another control of its window, after its own focus-out handling.
class SpinLineEdit final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    std::function<void(int)> onStep;
    std::function<void()> onExit;

    void setLocked(bool locked) {
        locked_ = locked;
        setAcceptDrops(!locked);
        setAttribute(Qt::WA_InputMethodEnabled, !locked);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
            if (onStep)
                onStep(event->key() == Qt::Key_Up ? 1 : -1);
            return;
        }
        if (locked_) {
            if (IsPasteOrCut(event))
                return;
            if (event->key() == Qt::Key_Backspace || event->matches(QKeySequence::Backspace) ||
                TypesCharacter(event)) {
                QApplication::beep();
                return;
            }
        }
        QLineEdit::keyPressEvent(event);
    }

    void inputMethodEvent(QInputMethodEvent* event) override {
        if (!locked_)
            QLineEdit::inputMethodEvent(event);
    }

    // The X11 selection is pasted on a middle click.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (!(locked_ && event->button() == Qt::MiddleButton))
            QLineEdit::mouseReleaseEvent(event);
    }

    void contextMenuEvent(QContextMenuEvent* event) override {
        QMenu* menu = createStandardContextMenu();
        if (locked_) {
            // The submenu inserts Unicode control characters.
            for (QAction* action : menu->actions())
                if (action->objectName() == u"edit-cut" || action->objectName() == u"edit-paste" ||
                    action->menu())
                    action->setEnabled(false);
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        // A popup holds the focus only for a while; another window takes it from the whole
        // window, not from the box.
        if (event->reason() == Qt::PopupFocusReason)
            return;
        const QWidget* next = QApplication::focusWidget();
        if (next && next->window() == window() && onExit)
            onExit();
    }

private:
    bool locked_ = false;
};

SpinEdit::SpinEdit(QWidget* parent)
    : QWidget(parent), edit_(new SpinLineEdit(QStringLiteral("0"), this)),
      upButton_(new QToolButton(this)), downButton_(new QToolButton(this)) {
    edit_->setObjectName(QStringLiteral("edit"));
    edit_->setTextMargins(0, 0, ButtonWidth, 0);
    edit_->onStep = [this](int delta) { step(delta); };
    edit_->onExit = [this] { leave(); };
    connect(edit_, &QLineEdit::textChanged, this, &SpinEdit::changed);

    upButton_->setObjectName(QStringLiteral("upButton"));
    upButton_->setArrowType(Qt::UpArrow);
    downButton_->setObjectName(QStringLiteral("downButton"));
    downButton_->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {upButton_, downButton_}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        button->setAutoRepeatDelay(RepeatDelayMs);
        button->setAutoRepeatInterval(RepeatIntervalMs);
        // Pressing a button takes the focus into the box, as clicking its text would.
        connect(button, &QToolButton::pressed, this, [this] {
            if (!edit_->hasFocus())
                edit_->setFocus(Qt::MouseFocusReason);
        });
    }
    connect(upButton_, &QToolButton::clicked, this, [this] { repeatStep(upButton_, 1); });
    connect(downButton_, &QToolButton::clicked, this, [this] { repeatStep(downButton_, -1); });

    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(edit_);
    resize(sizeHint());
}

// The line edit outlives this object's own destructor; it must not call back into it.
SpinEdit::~SpinEdit() {
    edit_->onStep = nullptr;
    edit_->onExit = nullptr;
}

int SpinEdit::value() const {
    return ParseInteger(edit_->text()).value_or(minValue_);
}

void SpinEdit::setValue(int value) {
    if (minValue_ != maxValue_) {
        if (value < minValue_)
            value = minValue_;
        else if (value > maxValue_)
            value = maxValue_;
    }
    const QString text = QString::number(value);
    if (text != edit_->text())
        edit_->setText(text);
}

void SpinEdit::setEditorEnabled(bool enabled) {
    editorEnabled_ = enabled;
    edit_->setLocked(!enabled);
}

QString SpinEdit::text() const {
    return edit_->text();
}

QLineEdit* SpinEdit::lineEdit() const {
    return edit_;
}

QSize SpinEdit::sizeHint() const {
    return {49, 22};
}

void SpinEdit::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    edit_->setGeometry(rect());
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit_);
    const int inner = height() - 2 * frame;
    const int x = width() - frame - ButtonWidth;
    upButton_->setGeometry(x, frame, ButtonWidth, inner / 2);
    downButton_->setGeometry(x, frame + inner / 2, ButtonWidth, inner - inner / 2);
}

void SpinEdit::step(int delta) {
    // Saturate rather than overflow when the limits are equal and nothing clamps.
    const long long next = static_cast<long long>(value()) + delta;
    setValue(static_cast<int>(std::clamp<long long>(next, INT_MIN, INT_MAX)));
}

// A modal window opened meanwhile (an error box raised by an earlier step) takes the mouse, so
// the button never hears its release: stop its repeat instead of stepping on behind the box.
void SpinEdit::repeatStep(QToolButton* button, int delta) {
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != window()) {
        button->setDown(false);
        return;
    }
    step(delta);
}

void SpinEdit::leave() {
    emit exited();
    setValue(value());
}

} // namespace kestrum
