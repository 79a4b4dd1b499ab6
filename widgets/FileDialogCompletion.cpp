/*
 * Finds the dialog's file-name box by its object name and, on the finished signal, hides the popup
 * of its completer.
 */
#include "widgets/FileDialogCompletion.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>

namespace kestrum {

void CloseCompletionWithDialog(QFileDialog& dialog) {
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name || !name->completer())
        return;
    // With the box as context, the connection ends when it is destroyed.
    QObject::connect(&dialog, &QDialog::finished, name, [name] {
        if (QCompleter* completion = name->completer())
            completion->popup()->hide();
    });
}

} // namespace kestrum
