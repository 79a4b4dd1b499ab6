#include "results/UAnalys.h"

#include "results/ResultsFile.h"
#include "ui/HandlerGuard.h"
#include "ui/SaveFileDialog.h"
#include "ui_UAnalys.h"

#include <QKeyEvent>

using namespace kestrum;

TfrmAnalys::TfrmAnalys(QWidget* parent)
    : ModalDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      ui(new Ui::TfrmAnalys), SaveDialog1(new SaveFileDialog(this)) {
    ui->setupUi(this);
    // The menu bar stands above the designed client area, which the table fills.
    ui->verticalLayout->setMenuBar(ui->MainMenu1);
    const int menuHeight = ui->MainMenu1->sizeHint().height();
    setMinimumSize(minimumWidth(), minimumHeight() + menuHeight);
    resize(width(), height() + menuHeight);

    SaveDialog1->setWindowTitle("Save Output Result");
    SaveDialog1->selectFile("Kestrum-Output");
    SaveDialog1->setDefaultSuffix("TXT");
    SaveDialog1->setNameFilter("*.Txt");

    connect(ui->Save1, &QAction::triggered, this, Guarded(this, &TfrmAnalys::Save1Click));
    connect(ui->Close1, &QAction::triggered, this, Guarded(this, &TfrmAnalys::Close1Click));
}

TfrmAnalys::~TfrmAnalys() = default;

TextTable& TfrmAnalys::Table() {
    return ui->sgOut->table();
}

void TfrmAnalys::showEvent(QShowEvent* event) {
    ui->sgOut->tableChanged();
    ModalDialog::showEvent(event);
}

// The window has no cancel button: it closes by "&Close" or its close box, not by Esc.
void TfrmAnalys::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        return;
    ModalDialog::keyPressEvent(event);
}

void TfrmAnalys::Save1Click() {
    // The text is taken from the table before the dialog opens.
    const std::string text = BuildResultsText(Table());
    if (SaveDialog1->exec() != QDialog::Accepted)
        return;
    const QString path = SaveDialog1->selectedFiles().value(0);
    SaveDialog1->selectFile(path);
    WriteResultsFile(path.toStdString(), text);
}

void TfrmAnalys::Close1Click() {
    close();
}
