#pragma once

#include "widgets/ModalDialog.h"

#include <QScopedPointer>

namespace kestrum {

namespace Ui {
class TfrmGrid;
}
class StringGrid;

// The span and storey-height editor: two grids of texts that the main window fills from the
// model and reads back on OK. OK closes it only when every value cell reads, so that reading
// cannot fail.
class TfrmGrid : public ModalDialog {
    Q_OBJECT
public:
    explicit TfrmGrid(QWidget* parent = nullptr);
    ~TfrmGrid() override;

    StringGrid& sgL();
    StringGrid& sgH();

private:
    void Button2Click();

    QScopedPointer<Ui::TfrmGrid> ui;
};

} // namespace kestrum
