#pragma once

#include "model/TextTable.h"
#include "widgets/ModalDialog.h"

#include <QScopedPointer>

namespace kestrum {

namespace Ui {
class TfrmAnalys;
}
class SaveFileDialog;

// The results window: shows the results table and saves it as a fixed-width text file.
class TfrmAnalys : public ModalDialog {
    Q_OBJECT
public:
    explicit TfrmAnalys(QWidget* parent = nullptr);
    ~TfrmAnalys() override;

    // The table shown; filled while the window is hidden.
    kestrum::TextTable& Table();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Save1Click();
    void Close1Click();

    // Qt's file dialog builds its widgets, file-system model and icons with it: a large share of
    // start-up, so it is made on the first save.
    SaveFileDialog& saveDialog();

    QScopedPointer<Ui::TfrmAnalys> ui;
    SaveFileDialog* SaveDialog1 = nullptr;
    QString fileName_ = "Kestrum-Output"; // the last confirmed save, full path
};

} // namespace kestrum
