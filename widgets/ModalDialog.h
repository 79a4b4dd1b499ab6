#pragma once

#include <QDialog>

namespace kestrum {

// A dialog shown modally that ends with OK (1) or, however else it is closed (Cancel, Esc, the
// close box, Alt+F4), with Cancel (2). The first showing is placed by PlaceForFirstShowing;
// later ones open where the user left it.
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

} // namespace kestrum
