#include "ui/UAnalys.h"

#include "files/SafeTextFile.h"
#include "model/NonPositiveLength.h"
#include "report/FrameReport.h"
#include "results/ResultsFile.h"
#include "results/ResultsTable.h"
#include "ui/ComparisonView.h"
#include "ui/UDiagrams.h"
#include "ui/UElastic.h"
#include "ui_UAnalys.h"
#include "widgets/GridColumns.h"
#include "widgets/HandlerGuard.h"
#include "widgets/SaveFileDialog.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrinter>

namespace kestrum {

TfrmAnalys::TfrmAnalys(QWidget* parent)
    : ModalDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      ui(new Ui::TfrmAnalys) {
    ui->setupUi(this);
    // The menu bar stands above the designed client area, which the table fills.
    ui->verticalLayout->setMenuBar(ui->MainMenu1);
    const int menuHeight = ui->MainMenu1->sizeHint().height();
    setMinimumSize(minimumWidth(), minimumHeight() + menuHeight);
    resize(width(), height() + menuHeight);
    // A block copied into a spreadsheet takes numbers: the names stay on screen and in the file.
    ui->sgOut->setCopiedText(ResultsCellNumber);

    connect(ui->Save1, &QAction::triggered, this, Guarded(this, &TfrmAnalys::Save1Click));
    connect(ui->Close1, &QAction::triggered, this, Guarded(this, &TfrmAnalys::Close1Click));
    connect(ui->Diagrams1, &QAction::triggered, this, Guarded(this, &TfrmAnalys::Diagrams1Click));
    connect(ui->ExportReport1, &QAction::triggered, this,
            Guarded(this, &TfrmAnalys::ExportReport1Click));
    connect(ui->Print1, &QAction::triggered, this, Guarded(this, &TfrmAnalys::Print1Click));
    connect(ui->Elastic1, &QAction::triggered, this, Guarded(this, &TfrmAnalys::Elastic1Click));
}

// Defined here because the scoped pointer needs the complete Ui type to delete it, and the header
// only declares that type.
TfrmAnalys::~TfrmAnalys() = default;

TextTable& TfrmAnalys::Table() {
    return ui->sgOut->table();
}

// The table was filled while the window was hidden.
void TfrmAnalys::showEvent(QShowEvent* event) {
    ui->sgOut->tableChanged();
    FitColumnsToText(*ui->sgOut);
    showFrameWarning();
    ModalDialog::showEvent(event);
}

// A frame with a span or storey height of 0 m or less is computed as it stands, as it always was;
// the warning says what that is worth.
void TfrmAnalys::showFrameWarning() {
    const std::string warning = document_ ? NoRealFrameWarning(document_->Model()) : std::string();
    ui->lblWarning->setText(warning.empty() ? QString() : ProblemText(warning));
    ui->lblWarning->setVisible(!warning.empty());
}

// The window has no cancel button: it closes by "&Close" or its close box, not by Esc.
void TfrmAnalys::keyPressEvent(QKeyEvent* event) {
    // Only a bare Esc is swallowed; with a modifier held it goes to the base class like other
    // keys.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        return;
    ModalDialog::keyPressEvent(event);
}

void TfrmAnalys::Save1Click() {
    // The text is taken from the table before the dialog opens.
    const std::string text = BuildResultsText(Table());
    // The dialog proposes the last confirmed name, whatever was typed into it and cancelled.
    SaveFileDialog& dialog = saveDialog();
    dialog.setDirectory(QFileInfo(fileName_).absolutePath());
    dialog.selectFile(fileName_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    fileName_ = dialog.selectedFiles().value(0);
    WriteTextFileSafely(fileName_.toStdString(), text);
}

SaveFileDialog& TfrmAnalys::saveDialog() {
    if (!SaveDialog1) {
        SaveDialog1 = new SaveFileDialog(this);
        SaveDialog1->setWindowTitle("Save Output Result");
        SaveDialog1->setDefaultSuffix("TXT");
        SaveDialog1->setNameFilter("*.Txt");
    }
    return *SaveDialog1;
}

void TfrmAnalys::Close1Click() {
    close();
}

void TfrmAnalys::Diagrams1Click() {
    // Built once, from the document set at the first click; later clicks reopen the same window.
    if (!frmDiagrams_)
        frmDiagrams_ = new TfrmDiagrams(document_->Model(), document_->Sections(),
                                        document_->Combinations(), this);
    frmDiagrams_->Open();
}

void TfrmAnalys::ExportReport1Click() {
    ExportReport();
}

QString TfrmAnalys::ExportReport() {
    if (!reportDialog_) {
        reportDialog_ = new SaveFileDialog(this);
        reportDialog_->setWindowTitle("Export Report");
        reportDialog_->setDefaultSuffix("pdf");
        reportDialog_->setNameFilter("PDF document (*.pdf)");
        reportDialog_->selectFile("Kestrum-Report");
    }
    if (reportDialog_->exec() != QDialog::Accepted)
        return {};
    const QByteArray pdf = FrameReportPdf(
        document_->Model(), document_->Sections(), document_->Combinations(),
        document_->ChosenLateralMethod(), Table(), frameFileName(), QDate::currentDate());
    const QString path = reportDialog_->selectedFiles().value(0);
    WriteTextFileSafely(path.toStdString(),
                        std::string_view(pdf.constData(), std::size_t(pdf.size())));
    return path;
}

std::string TfrmAnalys::frameFileName() const {
    // An empty path gives an empty name.
    return QFileInfo(QString::fromStdString(document_->FilePath())).fileName().toStdString();
}

void TfrmAnalys::Print1Click() {
    PrintReport();
}

bool TfrmAnalys::PrintReport() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    printer.setFullPage(true);
    RenderFrameReport(document_->Model(), document_->Sections(), document_->Combinations(),
                      document_->ChosenLateralMethod(), Table(), frameFileName(),
                      QDate::currentDate(), printer);
    return true;
}

void TfrmAnalys::Elastic1Click() {
    if (!frmElastic_) {
        frmElastic_ = new TfrmElastic(this);
        connect(frmElastic_, &TfrmElastic::sectionsEdited, this,
                [this](const ElasticSections& edited) {
                    document_->Edit("Sections", [&] { document_->SetSections(edited); });
                    // Diagrams on show follow the sections at once.
                    if (frmDiagrams_ && frmDiagrams_->isVisible())
                        RunGuarded([this] { frmDiagrams_->Recompute(); });
                });
    }
    frmElastic_->SetFrame(document_->Model(), document_->Sections());
    frmElastic_->ShowModal();
}

} // namespace kestrum
