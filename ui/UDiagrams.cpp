/*
 * Shows a frame's diagrams in a box that scrolls and zooms, and exports them as PNG or SVG.
 * Recompute turns the choice boxes into diagrams_, caseLines_ and shownQuantity_; painting, layout
 * and both exports read these three, so they must change together. Open resets the zoom, shows the
 * window and recomputes, and each change of a choice recomputes again. Zooming only resizes the
 * box and moves the scroll bars, with the diagrams left as they are.
 */
#include "ui/UDiagrams.h"

#include "combinations/CombinationAnalysis.h"
#include "diagrams/CombinationDiagrams.h"
#include "diagrams/DiagramSvg.h"
#include "files/SafeTextFile.h"
#include "ui_UDiagrams.h"
#include "widgets/HandlerGuard.h"
#include "widgets/PainterCanvas.h"
#include "widgets/SaveFileDialog.h"
#include "widgets/WindowPlacement.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <cmath>

namespace kestrum {

namespace {

// One step out undoes one step in, except at the limits: twelve steps from 1 give about 14.55, the
// thirteenth is cut from 18.19 to 16, and a step back then gives 12.8.
constexpr double ZoomStep = 1.25;
constexpr double MaxZoom = 16;

// The PNG resolutions offered, as file types of the save dialog, with the times the screen's
// pixels each takes; 300 dpi against the 96 of a screen at its usual size.
struct PngResolution {
    // Serves as a key too: btnPngClick finds the factor by comparing this text with the filter
    // chosen in the dialog, so each text must be unique.
    const char* filter;
    double factor;
};
const PngResolution PngResolutions[] = {
    {"PNG image, screen resolution (*.png)", 1},
    {"PNG image, twice the screen resolution (*.png)", 2},
    {"PNG image, 300 dpi (*.png)", 300.0 / 96},
};

QString withShortcuts(const QString& command, const QList<QKeySequence>& keys) {
    QStringList texts;
    for (const QKeySequence& key : keys)
        texts << key.toString(QKeySequence::NativeText);
    return command + " (" + texts.join(", ") + ")";
}

} // namespace

// A list with static lifetime, so a window built without combinations can refer to it for as long
// as it exists.
const std::vector<LoadCombination> NoCombinations;

TfrmDiagrams::TfrmDiagrams(const FrameModel& model, const ElasticSections& sections,
                           QWidget* parent)
    : TfrmDiagrams(model, sections, NoCombinations, parent) {}

TfrmDiagrams::TfrmDiagrams(const FrameModel& model, const ElasticSections& sections,
                           const std::vector<LoadCombination>& combinations, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      ui(new Ui::TfrmDiagrams), model_(model), sections_(sections), combinations_(combinations) {
    ui->setupUi(this);
    // The viewport is watched for resizing and the wheel, the parent for being hidden; eventFilter
    // tells them apart by the watched object.
    ui->saDiagram->viewport()->installEventFilter(this);
    if (parent)
        parent->installEventFilter(this);

    // Ctrl+= is Ctrl++ without the shift key on most keyboards.
    const QKeySequence zoomInToo(Qt::CTRL | Qt::Key_Equal);
    auto* zoomIn = new QShortcut(zoomInToo, this);
    connect(zoomIn, &QShortcut::activated, this, Guarded(this, &TfrmDiagrams::btnZoomInClick));
    ui->btnZoomIn->setToolTip(withShortcuts("Zoom in", {ui->btnZoomIn->shortcut(), zoomInToo}));
    ui->btnZoomOut->setToolTip(withShortcuts("Zoom out", {ui->btnZoomOut->shortcut()}));
    ui->btnFit->setToolTip(withShortcuts("Zoom to fit", {ui->btnFit->shortcut()}));

    // Connected without Guarded, since pbDiagramPaint catches errors itself and defers their
    // message.
    connect(ui->pbDiagram, &PaintBox::paint, this, &TfrmDiagrams::pbDiagramPaint);
    for (QComboBox* choice : {ui->cbCase, ui->cbQuantity, ui->cbAnalysis, ui->cbMethod})
        connect(choice, &QComboBox::currentIndexChanged, this,
                Guarded(this, &TfrmDiagrams::Recompute));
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
    // The check comes before any change, so an exception from it leaves the zoom and the window as
    // they were.
    CheckDiagramFrame(model_);
    zoom_ = 1;
    if (!placed_) {
        PlaceForFirstShowing(this);
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
    // The box is sized after show, when the layout has given the viewport its size.
    sizeBox();
    Recompute();
}

void TfrmDiagrams::Recompute() {
    // A frame outside the elastic check's or the lateral methods' domain leaves the frame alone on
    // show, and says why.
    diagrams_.clear();
    caseLines_.clear();
    listCases();
    shownQuantity_ = quantity();
    // This only queues a repaint, which runs after the function has ended. Asked for here, it also
    // happens when the computing below throws, and the cleared diagrams are then what is painted.
    ui->pbDiagram->update();
    // The entries' positions are cast straight to the enumerations, so the order in each choice
    // box must match the order of the enumerators.
    const auto analysis = DiagramAnalysis(ui->cbAnalysis->currentIndex());
    const auto method = LateralMethod(ui->cbMethod->currentIndex());
    const int chosen = ui->cbCase->currentIndex();
    const bool lateral = DiagramLoadCase(chosen) == DiagramLoadCase::Lateral;
    // The fixed load cases come out negative and the first combination as 0. With three
    // combinations they are 0 to 2 and the envelope is 3, one past the end of the list.
    const int combination = chosen - int(DiagramLoadCase::Lateral) - 1; // the envelope after all
    // The lateral method enters the lateral case and the combinations; for the other load cases
    // the choice has no effect.
    ui->cbMethod->setEnabled(lateral || combination >= 0);
    if (combination >= 0) {
        ElasticSolver solver;
        const CombinationAnalysis combined =
            AnalyseCombinations(solver, model_, sections_, combinations_, method);
        diagrams_ = CombinationDiagrams(model_, combined, combinations_, combination, analysis,
                                        shownQuantity_);
        caseLines_ = CombinationCaseLines(combinations_, combination, method);
    } else {
        diagrams_ = lateral ? LateralDiagrams(model_, analysis, method, shownQuantity_, sections_)
                            : Diagrams(model_, analysis, shownQuantity_, sections_);
    }
}

void TfrmDiagrams::listCases() {
    QStringList cases;
    for (const LoadCombination& c : combinations_)
        cases << QString::fromStdString(c.Name);
    if (!cases.isEmpty())
        cases << "Envelope";
    QStringList listed;
    const int fixed = int(DiagramLoadCase::Lateral) + 1;
    for (int i = fixed; i < ui->cbCase->count(); ++i)
        listed << ui->cbCase->itemText(i);
    // An unchanged list is left alone, so the user's choice survives a recomputation. For
    // combinations A and B the part compared is A, B, Envelope.
    if (listed == cases)
        return;
    // A list that changed under a combination shows the beam loads again.
    const QSignalBlocker quiet(ui->cbCase);
    // The choice leaves the combinations before they are removed, so the index that Recompute
    // reads next is a fixed case and not whatever entry the box would move to.
    if (ui->cbCase->currentIndex() >= fixed)
        ui->cbCase->setCurrentIndex(0);
    // Each removal shifts the later entries up, so the same index is removed until the fixed cases
    // alone remain.
    while (ui->cbCase->count() > fixed)
        ui->cbCase->removeItem(fixed);
    ui->cbCase->addItems(cases);
}

// The box follows the visible area, times the zoom; Ctrl and the wheel zoom about the pointer;
// the window goes with the one that opened it.
bool TfrmDiagrams::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->saDiagram->viewport() && event->type() == QEvent::Resize) {
        sizeBox();
    } else if (watched == ui->saDiagram->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier && wheel->angleDelta().y() != 0) {
            const double step = wheel->angleDelta().y() > 0 ? ZoomStep : 1 / ZoomStep;
            // Errors are caught here because an exception must not pass through Qt's event
            // delivery. The wheel position is relative to the viewport, as zoomAbout expects of
            // its anchor.
            RunGuarded([&] { zoomAbout(zoom_ * step, wheel->position().toPoint()); },
                       ShowErrorBoxLater);
            // Consuming the event keeps the scroll area from scrolling as well as zooming.
            return true;
        }
    } else if (watched == parent() && event->type() == QEvent::Hide) {
        close();
    }
    return QDialog::eventFilter(watched, event);
}

// At zoom 1 the box equals the visible area; at zoom 2 an area of 800 x 600 gets a box of 1600 x
// 1200 to scroll over.
void TfrmDiagrams::sizeBox() {
    const QSize visible = ui->saDiagram->viewport()->size();
    ui->pbDiagram->resize(zoom_ == 1 ? visible : visible * zoom_);
}

DiagramQuantity TfrmDiagrams::quantity() const {
    return DiagramQuantity(ui->cbQuantity->currentIndex());
}

// Finds where the drawing places the frame at a given size without painting the box. Text can be
// measured only through a painter, so one is opened on a single-pixel image; the box's font is set
// so that the measures agree with the screen.
DiagramScale TfrmDiagrams::layout(QSize size) const {
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    CanvasState state;
    state.font = ui->pbDiagram->font();
    const PainterCanvas measure(painter, state);
    return DiagramLayout(model_, diagrams_, shownQuantity_, sections_, measure, size.width(),
                         size.height(), caseLines_);
}

QPoint TfrmDiagrams::centreOfView() const {
    return ui->saDiagram->viewport()->rect().center();
}

// Anchor is in viewport pixels; adding the scroll values gives box pixels. With anchor (200, 150),
// scroll (100, 50), origin (100, 500) and 50 pixels per metre, the point is (300, 200), that is x
// = 4 m and y = 6 m. If the new layout has origin (200, 1000) and 100 pixels per metre, the scroll
// values become 400 and 250. The old layout must be taken before the box is resized.
void TfrmDiagrams::zoomAbout(double zoom, QPoint anchor) {
    QScrollBar* across = ui->saDiagram->horizontalScrollBar();
    QScrollBar* down = ui->saDiagram->verticalScrollBar();
    const DiagramScale before = layout(ui->pbDiagram->size());
    const QPointF point = anchor + QPointF(across->value(), down->value());
    zoom_ = std::clamp(zoom, 1.0, MaxZoom);
    sizeBox();
    // The scroll area shows or hides its scroll bars by a queued call, which resizes the visible
    // area and so the box again: settle both before placing the view.
    QCoreApplication::sendPostedEvents(ui->saDiagram, QEvent::MetaCall);
    // Written as a negation so that NaN also returns here, before the divisions; the zoom itself
    // has already been applied.
    if (!(before.pixelsPerMetre > 0))
        return;
    // The frame's metres under the anchor, placed under it again at the new size.
    const double x = (point.x() - before.origin.x) / before.pixelsPerMetre,
                 y = (before.origin.y - point.y()) / before.pixelsPerMetre;
    const DiagramScale after = layout(ui->pbDiagram->size());
    // The scroll bars limit these values to their range, so near the drawing's edges the point may
    // move away from the anchor.
    across->setValue(int(std::lround(after.origin.x + x * after.pixelsPerMetre - anchor.x())));
    down->setValue(int(std::lround(after.origin.y - y * after.pixelsPerMetre - anchor.y())));
}

void TfrmDiagrams::pbDiagramPaint() {
    PaintBox* box = ui->pbDiagram;
    // The results window checked the frame before opening this one; a paint must not throw.
    RunGuarded(
        [&] {
            DrawDiagram(model_, diagrams_, shownQuantity_, sections_, box->canvas(), box->width(),
                        box->height(), caseLines_);
        },
        ShowErrorBoxLater);
}

void TfrmDiagrams::btnZoomInClick() {
    zoomAbout(zoom_ * ZoomStep, centreOfView());
}

void TfrmDiagrams::btnZoomOutClick() {
    zoomAbout(zoom_ / ZoomStep, centreOfView());
}

void TfrmDiagrams::btnFitClick() {
    zoom_ = 1;
    sizeBox();
}

// Asks where to export and returns the path, or an empty string when cancelled. Both exports share
// the dialog, so title, filters and suffix are set on each call.
QString TfrmDiagrams::askFileName(const QString& title, const QStringList& filters,
                                  const QString& suffix) {
    // Made on the first export: Qt's file dialog is slow to build.
    if (!saveDialog_)
        saveDialog_ = new SaveFileDialog(this);
    saveDialog_->setWindowTitle(title);
    saveDialog_->setNameFilters(filters);
    saveDialog_->setDefaultSuffix(suffix);
    saveDialog_->setDirectory(QFileInfo(fileName_).absolutePath());
    // The name is proposed without its suffix: after exporting office.png, the SVG export offers
    // "office" and the dialog's default suffix supplies the new type.
    saveDialog_->selectFile(QFileInfo(fileName_).completeBaseName());
    if (saveDialog_->exec() != QDialog::Accepted)
        return {};
    // Stored only once the dialog is accepted, so a cancelled one does not change the next
    // proposal.
    fileName_ = saveDialog_->selectedFiles().value(0);
    return fileName_;
}

void TfrmDiagrams::btnPngClick() {
    QStringList filters;
    for (const PngResolution& resolution : PngResolutions)
        filters << resolution.filter;
    const QString path = askFileName("Export Diagram as PNG", filters, "png");
    if (path.isEmpty())
        return;
    double factor = 1;
    for (const PngResolution& resolution : PngResolutions)
        if (saveDialog_->selectedNameFilter() == resolution.filter)
            factor = resolution.factor;
    // The drawing as laid out on screen, its pixels finer by the factor. Painted at the screen's
    // resolution, so that its fonts take the screen's sizes and the painter scales them with
    // everything else; the file then says how fine it is.
    PaintBox* box = ui->pbDiagram;
    // Screen scaling and the chosen factor multiply: a box of 800 x 600 on a screen with ratio
    // 1.5, at factor 2, has density 3 and gives an image of 2400 x 1800.
    const double density = factor * box->devicePixelRatioF();
    QImage image(box->size() * density, QImage::Format_RGB32);
    // With this ratio the painter works in the box's own coordinates, so DrawDiagram gets the
    // box's width and height, not the image's.
    image.setDevicePixelRatio(density);
    const auto setDotsPerInch = [&image](double dpi) {
        // The image stores dots per metre, and an inch is 0.0254 m: 96 dpi becomes 3780 and 300
        // dpi becomes 11811.
        image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
        image.setDotsPerMeterY(image.dotsPerMeterX());
    };
    setDotsPerInch(box->logicalDpiX());
    {
        // The inner block ends the painter before the image's resolution is changed and the image
        // is saved.
        QPainter painter(&image);
        CanvasState state;
        state.font = box->font();
        PainterCanvas canvas(painter, state);
        DrawDiagram(model_, diagrams_, shownQuantity_, sections_, canvas, box->width(),
                    box->height(), caseLines_);
    }
    // Set after the painting so that it affects the file's stated resolution and not the font
    // sizes; the factor 3.125 gives 300 dpi.
    setDotsPerInch(factor * 96);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The image is encoded in memory, so the target file is touched only by the write that
    // follows. That write passes the length explicitly, since PNG data contains zero bytes.
    image.save(&buffer, "PNG");
    WriteTextFileSafely(path.toStdString(), std::string_view(png.constData(), png.size()));
}

void TfrmDiagrams::btnSvgClick() {
    const QString path = askFileName("Export Diagram as SVG", {"SVG drawing (*.svg)"}, "svg");
    if (path.isEmpty())
        return;
    // The drawing is laid out for the box's present size, zoom included, from the same stored
    // diagrams as the screen.
    const QSize size = ui->pbDiagram->size();
    WriteTextFileSafely(path.toStdString(), DiagramSvg(model_, diagrams_, shownQuantity_, sections_,
                                                       size.width(), size.height(), caseLines_));
}

} // namespace kestrum
