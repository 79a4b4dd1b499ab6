/*
 * Shows two two-column grids in one fixed-size dialog, filled and read by the caller through the
 * references handed out. OK checks both and closes with mrOk; Cancel closes with mrCancel
 * unchecked, so the texts left behind may not read.
 */
#include "ui/UGrid.h"

#include "ui/CellCheck.h"
#include "ui_UGrid.h"
#include "widgets/HandlerGuard.h"
#include "widgets/StringGrid.h"

namespace kestrum {

TfrmGrid::TfrmGrid(QWidget* parent)
    : ModalDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TfrmGrid) {
    ui->setupUi(this);
    setFixedSize(size());
    ui->Label1->adjustSize();
    ui->Label2->adjustSize();
    for (StringGrid* grid : {ui->sgL, ui->sgH})
        grid->setColCount(2);
    ui->sgL->setFocus();
    connect(ui->Button2, &QPushButton::clicked, this, Guarded(this, &TfrmGrid::Button2Click));
    connect(ui->Button1, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

TfrmGrid::~TfrmGrid() = default;

void TfrmGrid::Button2Click() {
    // The grids are checked in turn, so with bad cells in both the one in sgL is reported first.
    CheckGridCells(*ui->sgL);
    CheckGridCells(*ui->sgH);
    done(mrOk);
}

StringGrid& TfrmGrid::sgL() {
    return *ui->sgL;
}

StringGrid& TfrmGrid::sgH() {
    return *ui->sgH;
}

} // namespace kestrum
