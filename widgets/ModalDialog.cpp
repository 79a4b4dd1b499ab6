/*
 * Places a dialog once, before its first exec(), and ends a rejection with 2 instead of QDialog's
 * 0.
 */
#include "widgets/ModalDialog.h"

#include "widgets/WindowPlacement.h"

namespace kestrum {

int ModalDialog::ShowModal() {
    if (!shownBefore_) {
        PlaceForFirstShowing(this);
        shownBefore_ = true;
    }
    return exec();
}

void ModalDialog::reject() {
    done(mrCancel);
}

} // namespace kestrum
