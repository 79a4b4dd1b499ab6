/*
 * Turns a message into text and shows it in a modal box, or hands it to a hook when one is set.
 */
#include "widgets/ErrorBox.h"

#include "numeric/Errors.h"
#include "widgets/TextMessageBox.h"

#include <QApplication>
#include <QStringDecoder>
#include <QTimer>

namespace kestrum {

namespace {

std::function<void(const QString&)>& Hook() {
    // A local static is built on first use, so the hook can be set or asked for at any point of
    // start-up.
    static std::function<void(const QString&)> hook;
    return hook;
}

QString DecodeMessage(const std::string& text) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString decoded = utf8(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    // Bytes that are not valid UTF-8 are read as Latin-1, which accepts any byte, so the message
    // still shows.
    if (utf8.hasError())
        return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    return decoded;
}

} // namespace

QString ApplicationTitleFromPath(const QString& filePath) {
    QString name = filePath.mid(filePath.lastIndexOf(u'/') + 1);
    name.truncate(name.indexOf(u'.') >= 0 ? name.indexOf(u'.') : name.size());
    // A first character made of a surrogate pair is kept whole. "/opt/KESTRUM.bin" gives
    // "Kestrum".
    const qsizetype first = name.size() > 1 && name[0].isHighSurrogate() ? 2 : 1;
    return name.left(first) + name.mid(first).toLower();
}

QString ApplicationTitle() {
    return ApplicationTitleFromPath(QCoreApplication::applicationFilePath());
}

void ShowErrorBox(const std::string& message) {
    const QString text = DecodeMessage(ErrorBoxText(message));
    if (Hook()) {
        Hook()(text);
        return;
    }
    // An open dialog comes first as parent, so the box stands above it.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    TextMessageBox box(QStyle::SP_MessageBoxCritical, ApplicationTitle(), text, parent);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
}

void ShowErrorBoxLater(const std::string& message) {
    QTimer::singleShot(0, qApp, [message] { ShowErrorBox(message); });
}

void SetErrorBoxHook(std::function<void(const QString& text)> hook) {
    Hook() = std::move(hook);
}

} // namespace kestrum
