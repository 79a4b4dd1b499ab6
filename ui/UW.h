#pragma once

#include "widgets/ModalDialog.h"

#include <QScopedPointer>

class QComboBox;

namespace kestrum {

namespace Ui {
class TfrmW;
}
class StringGrid;

// The uniform load editor: a grid of load texts that the main window fills from the model and
// reads back on OK, which closes it only when every cell reads; GO fills cells of the grid, never
// the model.
class TfrmW : public ModalDialog {
    Q_OBJECT
public:
    explicit TfrmW(QWidget* parent = nullptr);
    ~TfrmW() override;

    StringGrid& sgW();
    QComboBox& cbW();

private:
    void btnGoClick();
    void Button2Click();

    QScopedPointer<Ui::TfrmW> ui;
};

} // namespace kestrum
