/*
 * Edits a document's imposed loads, lateral loads, combinations and lateral method in place, so
 * that the document follows the window while it is open. Edit keeps a copy of the four in before_,
 * fills the controls and runs the dialog. An edit goes through anyEdit, where read turns the whole
 * window into a Saved and apply writes what differs to the document. OK takes the same path but
 * stops at a bad cell, and Cancel applies before_ to undo the edits. The window must be opened
 * through Edit, as the constructor neither fills the grids nor sets before_.
 */
#include "ui/ULoadCases.h"

#include "framefile/FrameDocument.h"
#include "numeric/Errors.h"
#include "numeric/Extended.h"
#include "numeric/NumberText.h"
#include "results/EditorTables.h"
#include "ui/CellCheck.h"
#include "ui_ULoadCases.h"
#include "widgets/HandlerGuard.h"
#include "widgets/StringGrid.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace kestrum {

namespace {

// Column 0 holds the row number. The three factors must stay adjacent and in this order, as read
// finds each by its distance from GColumn.
enum CombinationColumn { NameColumn = 1, GColumn, QColumn, WColumn };

// The load editor's tables lay out BeamLoad; the imposed loads take the same form through a copy
// of the frame whose BeamLoad holds them.
FrameModel withBeamLoads(const FrameModel& model, const MemberArray& loads) {
    FrameModel copy = model;
    copy.BeamLoad = loads;
    return copy;
}

int columnOf(const std::string& member) {
    return member == "name" ? NameColumn : member == "G" ? GColumn : QColumn;
}

// The first cell of the grid that does not read: made current when select, then thrown.
void checkCells(StringGrid& grid, bool select) {
    if (select)
        CheckGridCells(grid);
    else if (const auto bad = FirstUnreadableCell(grid.table()))
        throw KestrumError(bad->Message);
}

} // namespace

TfrmLoadCases::TfrmLoadCases(FrameDocument& document, QWidget* parent)
    : ModalDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      ui(new Ui::TfrmLoadCases), document_(document) {
    ui->setupUi(this);
    ui->sgF->setColCount(2);
    ui->sgCombinations->setColCount(5);
    ui->sgCombinations->setColWidth(0, 28);
    ui->sgCombinations->setColWidth(NameColumn, 150);

    for (StringGrid* grid : {ui->sgQ, ui->sgF, ui->sgCombinations})
        connect(grid, &StringGrid::cellEdited, this, Guarded(this, &TfrmLoadCases::anyEdit));
    connect(ui->cbMethod, &QComboBox::currentIndexChanged, this,
            Guarded(this, &TfrmLoadCases::anyEdit));
    connect(ui->btnQGo, &QPushButton::clicked, this, Guarded(this, &TfrmLoadCases::btnQGoClick));
    connect(ui->btnEn1990, &QPushButton::clicked, this,
            Guarded(this, &TfrmLoadCases::btnEn1990Click));
    connect(ui->btnAsce7, &QPushButton::clicked, this,
            Guarded(this, &TfrmLoadCases::btnAsce7Click));
    connect(ui->btnAdd, &QPushButton::clicked, this, Guarded(this, &TfrmLoadCases::btnAddClick));
    connect(ui->btnRemove, &QPushButton::clicked, this,
            Guarded(this, &TfrmLoadCases::btnRemoveClick));
    connect(ui->Button2, &QPushButton::clicked, this, Guarded(this, &TfrmLoadCases::Button2Click));
    // Connected without Guarded because reject guards its own restoring. QDialog also calls reject
    // for Escape and the close button, so those undo the edits too.
    connect(ui->Button1, &QPushButton::clicked, this, &TfrmLoadCases::reject);
}

TfrmLoadCases::~TfrmLoadCases() = default;

StringGrid& TfrmLoadCases::sgQ() {
    return *ui->sgQ;
}
StringGrid& TfrmLoadCases::sgF() {
    return *ui->sgF;
}
StringGrid& TfrmLoadCases::sgCombinations() {
    return *ui->sgCombinations;
}
QComboBox& TfrmLoadCases::cbMethod() {
    return *ui->cbMethod;
}

int TfrmLoadCases::Edit() {
    const FrameModel& model = document_.Model();
    // Taken before the window can write to the document, or Cancel would have no earlier state to
    // return to.
    before_ = {model.ImposedLoad, model.LateralLoad, document_.Combinations(),
               document_.ChosenLateralMethod()};
    fill();
    ui->sgQ->setFocus();
    return ShowModal();
}

void TfrmLoadCases::fill() {
    const FrameModel& model = document_.Model();
    FillLoadTable(withBeamLoads(model, model.ImposedLoad), ui->sgQ->table());
    ui->sgQ->table().SetCell(0, 0, "Q (kg/m)");
    ui->sgQ->tableChanged();
    ui->cbQ->clear();
    // btnQGoClick passes this list's index to SetLoadCells, so the targets must stay in the order
    // LoadTargets returns them.
    for (const std::string& target : LoadTargets(model))
        ui->cbQ->addItem(QString::fromStdString(target));
    FillLateralLoadTable(model, ui->sgF->table());
    ui->sgF->tableChanged();
    showCombinations(document_.Combinations());
    // Setting the index could otherwise run anyEdit and treat the filling as an edit.
    const QSignalBlocker block(ui->cbMethod);
    ui->cbMethod->setCurrentIndex(document_.ChosenLateralMethod() == LateralMethod::Cantilever);
}

void TfrmLoadCases::showCombinations(const std::vector<LoadCombination>& combinations) {
    StringGrid& grid = *ui->sgCombinations;
    // Row 0 holds the titles, so combination i sits in row i + 1 and an empty list leaves the
    // titles alone.
    grid.setRowCount(static_cast<int>(combinations.size()) + 1);
    TextTable& cells = grid.table();
    const char* const titles[] = {"", "Name", "\u03b3G", "\u03b3Q", "\u03b3W"};
    for (int c = 0; c < 5; ++c)
        cells.SetCell(c, 0, titles[c]);
    for (std::size_t i = 0; i < combinations.size(); ++i) {
        const LoadCombination& combination = combinations[i];
        const int row = static_cast<int>(i) + 1;
        cells.SetCell(0, row, FormatInteger(row));
        cells.SetCell(NameColumn, row, combination.Name);
        cells.SetCell(GColumn, row, FormatNumber(combination.G));
        cells.SetCell(QColumn, row, FormatNumber(combination.Q));
        cells.SetCell(WColumn, row, FormatNumber(combination.W));
    }
    grid.tableChanged();
}

TfrmLoadCases::Saved TfrmLoadCases::read(bool select) {
    checkCells(*ui->sgQ, select);
    checkCells(*ui->sgF, select);
    Saved state{};
    // A copy, so that a read that fails halfway leaves the document as it was. The table reader
    // writes to BeamLoad, so the Q grid arrives there in the copy and is taken out as the imposed
    // load.
    FrameModel frame = document_.Model();
    ReadLoadTable(ui->sgQ->table(), frame);
    state.ImposedLoad = frame.BeamLoad;
    ReadLateralLoadTable(ui->sgF->table(), frame);
    state.LateralLoad = frame.LateralLoad;

    StringGrid& grid = *ui->sgCombinations;
    const TextTable& cells = grid.table();
    for (int row = 1; row < cells.RowCount(); ++row) {
        LoadCombination combination{cells.Cell(NameColumn, row)};
        double* const factors[] = {&combination.G, &combination.Q, &combination.W};
        // For column 4, WColumn, the index is 4 - 2 = 2, the address of W.
        for (int col = GColumn; col <= WColumn; ++col) {
            try {
                *factors[col - GColumn] = StoreDouble(ParseNumber(cells.Cell(col, row)));
            } catch (const KestrumError&) {
                if (select)
                    grid.editCell(col, row);
                throw;
            }
        }
        state.Combinations.push_back(std::move(combination));
    }
    // This only finds the cell to show; the list is refused by CheckCombinations below, which runs
    // whether or not select is set.
    if (const auto fault = FindCombinationFault(state.Combinations); fault && select)
        grid.editCell(columnOf(fault->Member), static_cast<int>(fault->Index));
    CheckCombinations(state.Combinations);
    state.Method =
        ui->cbMethod->currentIndex() == 1 ? LateralMethod::Cantilever : LateralMethod::Portal;
    return state;
}

// Only what differs is set, so that the document tells of a change once and an unchanged frame
// keeps its file's bytes.
void TfrmLoadCases::apply(const Saved& state) {
    FrameModel& model = document_.Model();
    if (model.ImposedLoad != state.ImposedLoad || model.LateralLoad != state.LateralLoad) {
        model.ImposedLoad = state.ImposedLoad;
        model.LateralLoad = state.LateralLoad;
        document_.Changed();
    }
    if (document_.Combinations() != state.Combinations)
        document_.SetCombinations(state.Combinations);
    if (document_.ChosenLateralMethod() != state.Method)
        document_.SetLateralMethod(state.Method);
}

// Mid-edit a cell may not read yet: the document then waits for the next edit.
void TfrmLoadCases::anyEdit() {
    // One unreadable cell holds back the whole window, good edits in the other grids included,
    // since apply runs only after a complete read.
    Saved state;
    try {
        state = read(false);
    } catch (const KestrumError&) {
        return;
    }
    apply(state);
}

void TfrmLoadCases::Button2Click() {
    // A bad cell makes read throw before done is reached, so the window stays open with that cell
    // current.
    apply(read(true));
    done(mrOk);
}

void TfrmLoadCases::reject() {
    // done stands outside the guarded call, so that trouble in restoring does not keep the window
    // open.
    RunGuarded([this] { apply(before_); });
    done(mrCancel);
}

// A value the cells could not hold is refused before any cell changes, so that what GO writes
// always reaches the document.
void TfrmLoadCases::btnQGoClick() {
    const std::string value = ui->edQ->text().toStdString();
    StoreDouble(ParseNumber(value));
    SetLoadCells(ui->sgQ->table(), ui->cbQ->currentIndex(), value);
    ui->sgQ->tableChanged();
    anyEdit();
}

void TfrmLoadCases::btnEn1990Click() {
    showCombinations(En1990Combinations());
    anyEdit();
}

void TfrmLoadCases::btnAsce7Click() {
    showCombinations(Asce7Combinations());
    anyEdit();
}

// A new row named apart from the others, with the factors of G alone.
void TfrmLoadCases::btnAddClick() {
    StringGrid& grid = *ui->sgCombinations;
    const int row = grid.rowCount();
    grid.setRowCount(row + 1);
    TextTable& cells = grid.table();
    std::string name;
    // Starts at the new row's number and climbs past names in use. If Combination 1 was removed
    // from 1, 2 and 3, row is 3, Combination 3 is taken and the new row becomes Combination 4.
    for (int n = row;; ++n) {
        name = "Combination " + FormatInteger(n);
        bool used = false;
        for (int r = 1; r < row; ++r)
            used = used || cells.Cell(NameColumn, r) == name;
        if (!used)
            break;
    }
    cells.SetCell(0, row, FormatInteger(row));
    cells.SetCell(NameColumn, row, name);
    cells.SetCell(GColumn, row, "1");
    cells.SetCell(QColumn, row, "0");
    cells.SetCell(WColumn, row, "0");
    grid.tableChanged();
    grid.setCurrentCell(NameColumn, row);
    anyEdit();
}

void TfrmLoadCases::btnRemoveClick() {
    StringGrid& grid = *ui->sgCombinations;
    const int removed = grid.currentRow();
    // The titles in row 0 cannot be removed, and a current row outside the grid is ignored.
    if (removed < 1 || removed >= grid.rowCount())
        return;
    TextTable& cells = grid.table();
    // Moves the later rows up by one, after which the last is dropped. Removing row 2 of 4 copies
    // 3 to 2 and 4 to 3; column 0 stays put, so the numbering remains 1, 2, 3.
    for (int row = removed; row + 1 < grid.rowCount(); ++row)
        for (int col = NameColumn; col <= WColumn; ++col)
            cells.SetCell(col, row, cells.Cell(col, row + 1));
    grid.setRowCount(grid.rowCount() - 1);
    grid.tableChanged();
    anyEdit();
}

} // namespace kestrum
