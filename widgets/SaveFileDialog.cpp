#include "widgets/SaveFileDialog.h"

#include <QFileInfo>
#include <QMessageBox>

namespace kestrum {

SaveFileDialog::SaveFileDialog(QWidget* parent) : QFileDialog(parent) {
    // Qt's own dialog on every platform, so that the folder check below always applies.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
}

void SaveFileDialog::accept() {
    const QStringList files = selectedFiles();
    if (!files.isEmpty()) {
        const QFileInfo chosen(files.first());
        if (!chosen.isDir() && !chosen.absoluteDir().exists()) {
            QMessageBox::warning(this, windowTitle(),
                                 tr("%1\nThe folder does not exist. Check the path and try again.")
                                     .arg(chosen.absoluteFilePath()));
            return;
        }
    }
    QFileDialog::accept();
}

} // namespace kestrum
