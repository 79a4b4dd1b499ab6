#pragma once

#include <QString>
#include <string>

namespace kestrum {

// What the main window's status bar says after each command, and what it says of a recent file
// that is gone: every text in one place.
QString OpenedMessage(const QString& fileName);    // "Opened office.json"
QString SavedMessage(const QString& fileName);     // "Saved office.json"
QString NewFrameMessage();                         // "New frame"
QString AnalysedMessage(int axes, int storeys);    // "Analysed 4 x 6 frame"
QString ExportedMessage(const QString& fileName);  // "Exported Kestrum-Report.pdf"
QString PrintedMessage();                          // "Printed the report"
QString NotOpenedMessage(const QString& fileName); // "Could not open office.json"

// The error box's text for a recent file that no longer exists, which leaves the list.
std::string MissingRecentFileText(const QString& path);

} // namespace kestrum
