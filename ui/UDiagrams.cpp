#include "ui/UDiagrams.h"

#include "diagrams/DiagramSvg.h"
#include "diagrams/DrawDiagram.h"
#include "files/SafeTextFile.h"
#include "ui_UDiagrams.h"
#include "widgets/HandlerGuard.h"
#include "report/PainterCanvas.h"
#include "widgets/SaveFileDialog.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

namespace kestrum {

namespace {
constexpr double ZoomStep = 1.25;
} // namespace

TfrmDiagrams::TfrmDiagrams(const FrameModel& model, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      ui(new Ui::TfrmDiagrams), model_(model) {
    ui->setupUi(this);
    ui->saDiagram->viewport()->installEventFilter(this);
    if (parent)
        parent->installEventFilter(this);

    connect(ui->pbDiagram, &PaintBox::paint, this, &TfrmDiagrams::pbDiagramPaint);
    for (QComboBox* choice : {ui->cbQuantity, ui->cbAnalysis})
        connect(choice, &QComboBox::currentIndexChanged, ui->pbDiagram,
                qOverload<>(&QWidget::update));
    connect(ui->btnZoomIn, &QPushButton::clicked, this,
            Guarded(this, &TfrmDiagrams::btnZoomInClick));
    connect(ui->btnZoomOut, &QPushButton::clicked, this,
            Guarded(this, &TfrmDiagrams::btnZoomOutClick));
    connect(ui->btnFit, &QPushButton::clicked, this, Guarded(this, &TfrmDiagrams::btnFitClick));
    connect(ui->btnPng, &QPushButton::clicked, this, Guarded(this, &TfrmDiagrams::btnPngClick));
    connect(ui->btnSvg, &QPushButton::clicked, this, Guarded(this, &TfrmDiagrams::btnSvgClick));
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::close);
}

TfrmDiagrams::~TfrmDiagrams() = default;

void TfrmDiagrams::Open() {
    CheckDiagramFrame(model_);
    zoom_ = 1;
    show();
    raise();
    activateWindow();
    sizeBox();
    ui->pbDiagram->update();
}

// The box follows the visible area, times the zoom; the window goes with the one that opened it.
bool TfrmDiagrams::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->saDiagram->viewport() && event->type() == QEvent::Resize)
        sizeBox();
    else if (watched == parent() && event->type() == QEvent::Hide)
        close();
    return QDialog::eventFilter(watched, event);
}

void TfrmDiagrams::sizeBox() {
    const QSize visible = ui->saDiagram->viewport()->size();
    ui->pbDiagram->resize(zoom_ == 1 ? visible : visible * zoom_);
}

DiagramQuantity TfrmDiagrams::quantity() const {
    return DiagramQuantity(ui->cbQuantity->currentIndex());
}

std::vector<MemberDiagram> TfrmDiagrams::diagrams() const {
    return Diagrams(model_, DiagramAnalysis(ui->cbAnalysis->currentIndex()), quantity());
}

void TfrmDiagrams::pbDiagramPaint() {
    PaintBox* box = ui->pbDiagram;
    // The results window checked the frame before opening this one; a paint must not throw.
    RunGuarded(
        [&] {
            DrawDiagram(model_, diagrams(), quantity(), box->canvas(), box->width(), box->height());
        },
        ShowErrorBoxLater);
}

void TfrmDiagrams::btnZoomInClick() {
    zoom_ *= ZoomStep;
    sizeBox();
}

void TfrmDiagrams::btnZoomOutClick() {
    zoom_ = std::max(1.0, zoom_ / ZoomStep);
    sizeBox();
}

void TfrmDiagrams::btnFitClick() {
    zoom_ = 1;
    sizeBox();
}

QString TfrmDiagrams::askFileName(const QString& title, const QString& filter,
                                  const QString& suffix) {
    // Made on the first export: Qt's file dialog is slow to build.
    if (!saveDialog_)
        saveDialog_ = new SaveFileDialog(this);
    saveDialog_->setWindowTitle(title);
    saveDialog_->setNameFilter(filter);
    saveDialog_->setDefaultSuffix(suffix);
    saveDialog_->setDirectory(QFileInfo(fileName_).absolutePath());
    saveDialog_->selectFile(QFileInfo(fileName_).completeBaseName());
    if (saveDialog_->exec() != QDialog::Accepted)
        return {};
    fileName_ = saveDialog_->selectedFiles().value(0);
    return fileName_;
}

void TfrmDiagrams::btnPngClick() {
    const QString path = askFileName("Export Diagram as PNG", "PNG image (*.png)", "png");
    if (path.isEmpty())
        return;
    PaintBox* box = ui->pbDiagram;
    QImage image(box->size(), QImage::Format_RGB32);
    {
        QPainter painter(&image);
        CanvasState state;
        state.font = box->font();
        PainterCanvas canvas(painter, state);
        DrawDiagram(model_, diagrams(), quantity(), canvas, image.width(), image.height());
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    WriteTextFileSafely(path.toStdString(), std::string_view(png.constData(), png.size()));
}

void TfrmDiagrams::btnSvgClick() {
    const QString path = askFileName("Export Diagram as SVG", "SVG drawing (*.svg)", "svg");
    if (path.isEmpty())
        return;
    const QSize size = ui->pbDiagram->size();
    WriteTextFileSafely(path.toStdString(),
                        DiagramSvg(model_, diagrams(), quantity(), size.width(), size.height()));
}

} // namespace kestrum
