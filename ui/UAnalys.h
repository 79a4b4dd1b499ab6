#pragma once

#include "framefile/FrameDocument.h"
#include "model/TextTable.h"
#include "widgets/ModalDialog.h"

#include <QScopedPointer>
#include <QString>

namespace kestrum {

namespace Ui {
class TfrmAnalys;
}
class SaveFileDialog;
class TfrmDiagrams;
class TfrmElastic;

// The results window: shows the results table and saves it as a fixed-width text file; exports
// and prints the frame's report; opens the elastic check and the diagrams of the frame analysed.
class TfrmAnalys : public ModalDialog {
    Q_OBJECT
public:
    explicit TfrmAnalys(QWidget* parent = nullptr);
    ~TfrmAnalys() override;

    // The table shown; filled while the window is hidden.
    kestrum::TextTable& Table();

    // The frame whose results are shown, read by the elastic check, the diagrams and the report;
    // the elastic check edits its sections.
    void SetDocument(kestrum::FrameDocument& document) { document_ = &document; }

    // The report of the results in the table, exported as PDF or printed after asking where: the
    // file written, or whether it was printed; nothing when the user cancelled.
    QString ExportReport();
    bool PrintReport();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The line above the table, shown only for a frame whose results describe no real frame.
    void showFrameWarning();
    // The frame file's name as the report's title block shows it; empty for an unsaved frame.
    std::string frameFileName() const;

    void Save1Click();
    void Close1Click();
    void Diagrams1Click();
    void ExportReport1Click();
    void Print1Click();
    void Elastic1Click();

    // Qt's file dialog builds its widgets, file-system model and icons with it: a large share of
    // start-up, so it is made on the first save.
    SaveFileDialog& saveDialog();

    QScopedPointer<Ui::TfrmAnalys> ui;
    SaveFileDialog* SaveDialog1 = nullptr;
    kestrum::FrameDocument* document_ = nullptr;
    SaveFileDialog* reportDialog_ = nullptr; // made on the first export, like the save dialog
    TfrmElastic* frmElastic_ = nullptr;      // made on first use
    TfrmDiagrams* frmDiagrams_ = nullptr;    // made on first use
    kestrum::ElasticSections sections_{};    // the diagrams' sections, until a document owns them
    QString fileName_ = "Kestrum-Output";    // the last confirmed save, full path
};

} // namespace kestrum
