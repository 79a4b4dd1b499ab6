/*
 * Shows a two-column grid in a fixed-size dialog and hands it out by reference, so that the caller
 * fills it and reads it back. OK checks the cells and closes with mrOk; Cancel closes with
 * mrCancel and checks nothing.
 */
#include "ui/UF.h"

#include "ui/CellCheck.h"
#include "ui_UF.h"
#include "widgets/HandlerGuard.h"
#include "widgets/StringGrid.h"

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
    ui->sgF->setColWidth(1, 96); // room for a force with its sign and decimals
    ui->sgF->setFocus();
    connect(ui->Button2, &QPushButton::clicked, this, Guarded(this, &TfrmF::Button2Click));
    connect(ui->Button1, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

TfrmF::~TfrmF() = default;

StringGrid& TfrmF::sgF() {
    return *ui->sgF;
}

void TfrmF::Button2Click() {
    // Throws on a cell that does not read, which skips done() and leaves the window open.
    CheckGridCells(*ui->sgF);
    done(mrOk);
}

} // namespace kestrum
