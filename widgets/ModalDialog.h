#pragma once

#include <QDialog>

namespace kestrum {

// A dialog shown modally that ends with OK (1) or, however else it is closed (Cancel, Esc, the
// close box, Alt+F4), with Cancel (2). The first showing is centred on the desktop; later ones
// open where the user left it.
class ModalDialog : public QDialog {
    Q_OBJECT
public:
    enum ModalResult { mrOk = 1, mrCancel = 2 };

    using QDialog::QDialog;

    int ShowModal();
    void reject() override;

private:
    bool shownBefore_ = false;
};

// Moves a window that was never shown to the centre of the desktop (all screens together),
// its left and top never below 0.
void CenterOnDesktop(QWidget* window);

} // namespace kestrum
