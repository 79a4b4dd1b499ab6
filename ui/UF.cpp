#include "ui/UF.h"

#include "ui/CellCheck.h"
#include "ui_UF.h"
#include "widgets/HandlerGuard.h"
#include "widgets/StringGrid.h"

#include <QStyle>

namespace kestrum {

TfrmF::TfrmF(QWidget* parent)
    : ModalDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TfrmF) {
    ui->setupUi(this);
    setFixedSize(size());
    ui->Label1->adjustSize();
    ui->Label2->adjustSize();
    ui->sgF->setColCount(2);
    // The forces' column fills the grid beside the heading column and room for a scroll bar; each
    // column is followed by its one-pixel line.
    StringGrid& grid = *ui->sgF;
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    grid.setColWidth(1,
                     grid.width() - 2 * grid.frameWidth() - (grid.colWidth(0) + 1) - 1 - scrollBar);
    ui->sgF->setFocus();
    connect(ui->Button2, &QPushButton::clicked, this, Guarded(this, &TfrmF::Button2Click));
    connect(ui->Button1, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

TfrmF::~TfrmF() = default;

StringGrid& TfrmF::sgF() {
    return *ui->sgF;
}

void TfrmF::Button2Click() {
    CheckGridCells(*ui->sgF);
    done(mrOk);
}

} // namespace kestrum
