/*
 * Runs the load editor's grid of texts and its GO command, which copies one typed value into a
 * chosen row or into all of them. Nothing here reaches the model: the caller fills the grid and
 * the list beforehand and reads the grid after mrOk.
 */
#include "ui/UW.h"

#include "numeric/NumberText.h"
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
        // Only the height is fixed; the width still follows the item's text.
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
    // A cell that does not read throws here, so done() is not reached and the editor stays open.
    CheckGridCells(*ui->sgW);
    done(mrOk);
}

void TfrmW::btnGoClick() {
    // Entry 0 fills every row from 1 on, and entry 3 fills row 3 alone, so the list must follow
    // the order of the rows. Row 0 and column 0 are left as they are.
    const int storey = ui->cbW->currentIndex();
    TextTable& cells = ui->sgW->table();
    // The text is parsed anew for every cell, so a bad text fails before any cell changes.
    const auto value = [this] { return FormatNumber(ParseNumber(ui->edW->text().toStdString())); };
    for (int c = 1; c < cells.ColCount(); ++c) {
        if (storey == 0) {
            for (int r = 1; r < cells.RowCount(); ++r)
                cells.SetCell(c, r, value());
        } else {
            cells.SetCell(c, storey, value());
        }
    }
    ui->sgW->tableChanged();
}

} // namespace kestrum
