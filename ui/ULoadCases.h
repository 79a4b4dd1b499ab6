#pragma once

#include "model/FrameModel.h"
#include "model/LoadCases.h"
#include "widgets/ModalDialog.h"

#include <QScopedPointer>
#include <vector>

class QComboBox;

namespace kestrum {

namespace Ui {
class TfrmLoadCases;
}
class FrameDocument;
class StringGrid;

// The load cases editor: the beams' imposed loads Q, the levels' lateral forces, the combinations
// (with the two presets) and the quick method for the lateral forces. GO sets the imposed loads of
// every beam or of one storey to one value, as the load editor's GO does. Every edit after which
// all of it reads goes into the document at once, so that the results shown beside follow the
// typing; OK checks every cell and closes only when all read, Cancel puts the document back as it
// was.
class TfrmLoadCases : public ModalDialog {
    Q_OBJECT
public:
    explicit TfrmLoadCases(FrameDocument& document, QWidget* parent = nullptr);
    ~TfrmLoadCases() override;

    // Fills the window from the document and shows it modally; mrOk or mrCancel.
    int Edit();

    StringGrid& sgQ();
    StringGrid& sgF();
    StringGrid& sgCombinations();
    QComboBox& cbMethod();

    // Cancel, Esc and the close box put the document back as it was at the opening.
    void reject() override;

private:
    // The state Cancel goes back to.
    struct Saved {
        MemberArray ImposedLoad;
        EntryArray LateralLoad;
        std::vector<LoadCombination> Combinations;
        LateralMethod Method;
    };

    void Button2Click();
    void btnQGoClick();
    void btnEn1990Click();
    void btnAsce7Click();
    void btnAddClick();
    void btnRemoveClick();
    void anyEdit();

    void fill();
    void showCombinations(const std::vector<LoadCombination>& combinations);
    // Every cell read, or the first failure's error, with that cell made current when select.
    Saved read(bool select);
    void apply(const Saved& state);

    QScopedPointer<Ui::TfrmLoadCases> ui;
    FrameDocument& document_;
    Saved before_{};
};

} // namespace kestrum
