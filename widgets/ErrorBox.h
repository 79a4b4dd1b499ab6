#pragma once

#include <QString>
#include <functional>
#include <string>

namespace kestrum {

// The program file's name without its folder and without everything from its first dot on,
// every letter after the first in lower case: "C:/x/KESTRUM.EXE" gives "Kestrum".
QString ApplicationTitleFromPath(const QString& filePath);
// The title of the running program, the caption of every error box.
QString ApplicationTitle();

// The standard error report: a modal box over the active window with the error's text (a full
// stop added where the message lacks one) as plain text, the stop icon and a single OK button.
// Messages are UTF-8; bytes that are not are read as Latin-1.
void ShowErrorBox(const std::string& message);
// The same, from the event loop: for paint handlers, which must not open a modal box themselves.
void ShowErrorBoxLater(const std::string& message);

// For tests, after KeePassXC's "next answer": while a hook is set, it takes every box's text in
// place of the box, which is then not shown. An empty hook shows boxes again.
void SetErrorBoxHook(std::function<void(const QString& text)> hook);

} // namespace kestrum
