#pragma once

// Choosing a file in an open or save dialog, as a user would: typing its name, then confirming.

#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QString>

// Types a name into the save dialog, as a user would.
inline void typeFileName(QFileDialog* dialog, const QString& name) {
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(name);
}

// Types the name into an open or save dialog and confirms it, as a user would.
inline void chooseFile(QFileDialog* dialog, const QString& path) {
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(path);
    static_cast<QDialog*>(dialog)->accept(); // QFileDialog's own is protected
}
