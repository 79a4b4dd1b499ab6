/*
 * Edits loads as text in a grid and reports back with mrOk or mrCancel. The caller fills the grid
 * and the target list through sgW() and cbW() before showing the window, and reads the grid after
 * mrOk; the model is not touched here.
 */
#include "ui/UW.h"

#include "results/EditorTables.h"
#include "ui/CellCheck.h"
#include "ui_UW.h"
#include "widgets/Anchors.h"
#include "widgets/HandlerGuard.h"
#include "widgets/StringGrid.h"

#include <QStyledItemDelegate>

namespace kestrum {

namespace {
// The list draws its items the standard way, in rows of a fixed height.
class FixedHeightItems : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), 16};
    }
};
} // namespace

TfrmW::TfrmW(QWidget* parent)
    : ModalDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint),
      ui(new Ui::TfrmW) {
    ui->setupUi(this);
    ui->Label1->adjustSize();
    ui->Label2->adjustSize();
    ui->cbW->setItemDelegate(new FixedHeightItems(ui->cbW));
    Anchors::Apply(ui->sgW, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    Anchors::Apply(ui->Label2, Qt::LeftEdge | Qt::BottomEdge);
    Anchors::Apply(ui->Button2, Qt::RightEdge | Qt::BottomEdge);
    Anchors::Apply(ui->Button1, Qt::RightEdge | Qt::BottomEdge);
    ui->sgW->setFocus();

    connect(ui->Button2, &QPushButton::clicked, this, Guarded(this, &TfrmW::Button2Click));
    connect(ui->Button1, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(ui->btnGo, &QPushButton::clicked, this, Guarded(this, &TfrmW::btnGoClick));
}

TfrmW::~TfrmW() = default;

StringGrid& TfrmW::sgW() {
    return *ui->sgW;
}

QComboBox& TfrmW::cbW() {
    return *ui->cbW;
}

void TfrmW::Button2Click() {
    // Throws when a cell does not read, so done() is skipped and the window stays open for the
    // cell to be corrected.
    CheckGridCells(*ui->sgW);
    done(mrOk);
}

void TfrmW::btnGoClick() {
    // The target is passed as its position in the list, so the list's order must match what
    // SetLoadCells expects. The typed value goes over as text.
    SetLoadCells(ui->sgW->table(), ui->cbW->currentIndex(), ui->edW->text().toStdString());
    ui->sgW->tableChanged();
}

} // namespace kestrum
