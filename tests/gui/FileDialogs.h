#pragma once

// Choosing a file in an open or save dialog, as a user would: typing its name, then confirming.

#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QString>

inline void typeFileName(QFileDialog* dialog, const QString& path) {
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(path);
}

inline void chooseFile(QFileDialog* dialog, const QString& path) {
    typeFileName(dialog, path);
    static_cast<QDialog*>(dialog)->accept(); // QFileDialog's own is protected
}
