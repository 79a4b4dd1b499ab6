/*
 * Tests the chosen name's folder in accept(), before QFileDialog's own accept can end the dialog.
 */
#include "widgets/SaveFileDialog.h"

#include "widgets/FileDialogCompletion.h"
#include "widgets/TextMessageBox.h"

#include <QFileInfo>

namespace kestrum {

SaveFileDialog::SaveFileDialog(QWidget* parent) : QFileDialog(parent) {
    // Qt's own dialog on every platform, so that the folder check below always applies.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    // Must follow DontUseNativeDialog: the name box it looks up belongs to Qt's own widgets.
    CloseCompletionWithDialog(*this);
}

void SaveFileDialog::accept() {
    const QStringList files = selectedFiles();
    if (!files.isEmpty()) {
        const QFileInfo chosen(files.first());
        // An existing folder passes, since QFileDialog enters it instead of returning it; for
        // /a/b.txt the folder tested is /a.
        if (!chosen.isDir() && !chosen.absoluteDir().exists()) {
            TextMessageBox warning(
                QStyle::SP_MessageBoxWarning, windowTitle(),
                tr("%1\nThe folder does not exist. Check the path and try again.")
                    .arg(chosen.absoluteFilePath()),
                this);
            warning.setObjectName(QStringLiteral("FolderWarning"));
            warning.exec();
            // Without the base accept the dialog stays open for another try.
            return;
        }
    }
    QFileDialog::accept();
}

} // namespace kestrum
