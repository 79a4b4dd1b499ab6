#pragma once

#include "widgets/ModalDialog.h"

#include <QScopedPointer>

namespace kestrum {

namespace Ui {
class TfrmF;
}
class StringGrid;

// The lateral load editor: a grid of the levels' forces that the main window fills from the model
// and reads back on OK, which closes it only when every cell reads.
class TfrmF : public ModalDialog {
    Q_OBJECT
public:
    explicit TfrmF(QWidget* parent = nullptr);
    ~TfrmF() override;

    StringGrid& sgF();

private:
    void Button2Click();

    QScopedPointer<Ui::TfrmF> ui;
};

} // namespace kestrum
