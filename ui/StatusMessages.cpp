/*
 * Builds the short texts that report a command's outcome, each from its arguments alone, with no
 * shared state.
 */
#include "ui/StatusMessages.h"

#include <QDir>

namespace kestrum {

QString OpenedMessage(const QString& fileName) {
    return "Opened " + fileName;
}

QString SavedMessage(const QString& fileName) {
    return "Saved " + fileName;
}

QString NewFrameMessage() {
    return "New frame";
}

QString AnalysedMessage(int axes, int storeys) {
    // The arguments fill the places in order: 4 axes and 6 storeys give "Analysed 4 x 6 frame".
    return QString("Analysed %1 x %2 frame").arg(axes).arg(storeys);
}

QString ExportedMessage(const QString& fileName) {
    return "Exported " + fileName;
}

QString PrintedMessage() {
    return "Printed the report";
}

QString NotOpenedMessage(const QString& fileName) {
    return "Could not open " + fileName;
}

std::string MissingRecentFileText(const QString& path) {
    // The path takes the platform's separators and a line of its own, above the explanation.
    return (QDir::toNativeSeparators(path) +
            "\nThe file no longer exists; it is taken off the recent files")
        .toStdString();
}

} // namespace kestrum
