#include "ui/UGrid.h"

#include "ui_UGrid.h"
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
    connect(ui->Button2, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(ui->Button1, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

TfrmGrid::~TfrmGrid() = default;

StringGrid& TfrmGrid::sgL() {
    return *ui->sgL;
}

StringGrid& TfrmGrid::sgH() {
    return *ui->sgH;
}

} // namespace kestrum
