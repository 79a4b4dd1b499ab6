#pragma once

class QWidget;

namespace kestrum {

// Places a window before its first showing: centred on the desktop (all screens together), its
// left and top never below 0. A window too large for the available area of its screen (a small
// screen, or large scaling) is first shrunk to fit that area, never below its minimum size, and
// is then centred on that area instead.
void PlaceForFirstShowing(QWidget* window);

} // namespace kestrum
