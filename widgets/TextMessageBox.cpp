#include "widgets/TextMessageBox.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>

namespace kestrum {

namespace {
constexpr int preferredTextWidth = 500; // wider texts wrap here unless that makes the box too tall
constexpr int windowFrame = 48;         // room left on the screen for the title bar and borders
} // namespace

TextMessageBox::TextMessageBox(QStyle::StandardPixmap icon, const QString& title,
                               const QString& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      text_(new QTextEdit(this)) {
    setWindowTitle(title);
    setModal(true);

    auto* iconLabel = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    iconLabel->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(iconSize));
    iconLabel->setAlignment(Qt::AlignTop);

    text_->setObjectName(QStringLiteral("text"));
    text_->setPlainText(text);
    text_->setReadOnly(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setFocusPolicy(Qt::NoFocus);
    text_->setFrameShape(QFrame::NoFrame);
    text_->viewport()->setAutoFillBackground(false);
    text_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setCenterButtons(
        style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, this));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(iconLabel);
    row->addWidget(text_, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(row);
    column->addWidget(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);

    fitTextToScreen();
}

QString TextMessageBox::text() const {
    return text_->toPlainText();
}

// The text takes its own width up to the preferred one; only if it is then too tall for the
// screen does it take the screen's whole width, and only beyond that does it scroll.
void TextMessageBox::fitTextToScreen() {
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    const QSize around = layout()->sizeHint() - text_->sizeHint();
    const int widest = available.width() - windowFrame - around.width();
    const int tallest = available.height() - windowFrame - around.height();

    QTextDocument* document = text_->document();
    const QFontMetrics metrics(document->defaultFont());
    int longestLine = 0;
    for (const QString& line : text_->toPlainText().split(u'\n'))
        longestLine = std::max(longestLine, metrics.horizontalAdvance(line));
    // The document's margins are part of its width, and the caret needs a pixel at a line's end.
    const int natural =
        longestLine + 2 * static_cast<int>(std::ceil(document->documentMargin())) + 1;
    // Measured on a copy: the view's own document lays out lazily and answers late.
    const auto heightAt = [document](int width) {
        const std::unique_ptr<QTextDocument> copy(document->clone());
        copy->setTextWidth(width);
        return static_cast<int>(std::ceil(copy->size().height()));
    };
    int width = std::min({natural, preferredTextWidth, widest});
    if (heightAt(width) > tallest)
        width = std::min(natural, widest);
    text_->setFixedSize(width, std::min(heightAt(width), tallest));
}

} // namespace kestrum
