#pragma once

class QFileDialog;

namespace kestrum {

// Qt's own file dialog leaves the popup of its file-name completion, a window of its own, showing
// when Enter on the name closes the dialog: the name box keeps the focus until the window system
// moves it, so the completion sees nothing to close for. This closes it with the dialog.
void CloseCompletionWithDialog(QFileDialog& dialog);

} // namespace kestrum
