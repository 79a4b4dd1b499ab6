#pragma once

#include <QFileDialog>

namespace kestrum {

// The save-file dialog: asks before replacing a file, and refuses a name whose folder does not
// exist instead of handing it on.
class SaveFileDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit SaveFileDialog(QWidget* parent = nullptr);

    void accept() override;
};

} // namespace kestrum
