// Every control a user can point at in each window has a tooltip: each button, edit box, spin
// box, list, check box, grid, table and paint box the window shows.

#include "gui/GuiTestSupport.h"
#include "support/TestFrames.h"
#include "ui/UCombinations.h"
#include "ui/UDiagrams.h"
#include "ui/UElastic.h"
#include "ui/UF.h"
#include "ui/ULateral.h"
#include "ui/ULoadCases.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <functional>
#include <memory>

using namespace kestrum;

namespace {

using WindowMaker = std::function<std::unique_ptr<QWidget>(FrameDocument&)>;

// Goes by the run-time type, so a derived class counts through its base: a push button or check
// box as QAbstractButton, a table view as QAbstractItemView. Labels and plain containers match
// none of these casts and are never asked for a tooltip.
bool isControl(const QWidget* widget) {
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const SpinEdit*>(widget) ||
           qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget) ||
           qobject_cast<const StringGrid*>(widget) || qobject_cast<const PaintBox*>(widget);
}

// The parts of a control (a grid's cell editor, a spin box's arrows, a table's headings) show the
// control's own tooltip: Qt hands a tooltip that a widget lacks on to its parent.
bool isPartOfControl(const QWidget* widget) {
    // The walk starts at the parent, so a control does not count as part of itself, and it ends
    // before the window. The line edit inside a spin box passes isControl() by itself, but its
    // parent is a QAbstractSpinBox, so only the spin box has to carry the tooltip.
    for (const QWidget* above = widget->parentWidget(); above && !above->isWindow();
         above = above->parentWidget())
        if (isControl(above))
            return true;
    return false;
}

// Reports object names, so that a failure says which control to mend. findChildren() searches the
// whole tree, child dialogs included, and the window() test drops what belongs to those. Only
// visible widgets count: the window must be shown before this call, or the list is empty and the
// check passes without having looked at a control. A control without an object name adds an empty
// string, which still makes the list non-empty.
QStringList controlsWithoutTooltip(const QWidget* window) {
    QStringList names;
    for (const QWidget* widget : window->findChildren<QWidget*>())
        if (widget->window() == window && widget->isVisible() && isControl(widget) &&
            !isPartOfControl(widget) && widget->toolTip().isEmpty())
            names << widget->objectName();
    return names;
}

// Shows the window first, as controlsWithoutTooltip() skips whatever is not visible, then hands
// its ownership on as a plain QWidget, the one type all the makers return.
template <class Window> std::unique_ptr<QWidget> shown(std::unique_ptr<Window> window) {
    window->show();
    return window;
}

} // namespace

// Lets QTest keep a maker in a data column and QFETCH take it out again. The macro has to stand at
// global scope and before the first use of the type in addColumn().
Q_DECLARE_METATYPE(WindowMaker)

class TooltipsTest : public QObject {
    Q_OBJECT

private slots:
    void everyControlHasATooltip_data();
    void everyControlHasATooltip();
};

// A row holds a function that makes the window, not the window itself: the rows are all built
// before the first one runs, while each window needs the document its own run creates. A new
// window is covered by adding a row whose maker returns it already shown.
void TooltipsTest::everyControlHasATooltip_data() {
    QTest::addColumn<WindowMaker>("make");
    QTest::newRow("main window") << WindowMaker(
        [](FrameDocument& document) { return shown(std::make_unique<TfrmMain>(document)); });
    QTest::newRow("load editor") << WindowMaker(
        [](FrameDocument&) { return shown(std::make_unique<TfrmW>()); });
    QTest::newRow("span editor") << WindowMaker(
        [](FrameDocument&) { return shown(std::make_unique<TfrmGrid>()); });
    QTest::newRow("results") << WindowMaker([](FrameDocument& document) {
        auto window = std::make_unique<TfrmAnalys>();
        window->SetDocument(document);
        return shown(std::move(window));
    });
    QTest::newRow("elastic check") << WindowMaker([](FrameDocument& document) {
        auto window = std::make_unique<TfrmElastic>();
        window->SetFrame(document.Model(), document.Sections());
        return shown(std::move(window));
    });
    QTest::newRow("diagrams") << WindowMaker([](FrameDocument& document) {
        auto window = std::make_unique<TfrmDiagrams>(document.Model(), document.Sections(),
                                                     document.Combinations());
        // Called in place of shown(), so the check of this row relies on Open() leaving the window
        // visible.
        window->Open();
        return std::unique_ptr<QWidget>(std::move(window));
    });
    QTest::newRow("lateral load editor")
        << WindowMaker([](FrameDocument&) { return shown(std::make_unique<TfrmF>()); });
    QTest::newRow("lateral analysis") << WindowMaker([](FrameDocument& document) {
        auto window = std::make_unique<TfrmLateral>();
        window->SetFrame(document.Model(), document.Sections());
        return shown(std::move(window));
    });
    QTest::newRow("load cases") << WindowMaker(
        [](FrameDocument& document) { return shown(std::make_unique<TfrmLoadCases>(document)); });
    QTest::newRow("combinations") << WindowMaker([](FrameDocument& document) {
        auto window = std::make_unique<TfrmCombinations>(document);
        window->DocumentChanged();
        return shown(std::move(window));
    });
}

void TooltipsTest::everyControlHasATooltip() {
    QFETCH(WindowMaker, make);
    // Declared before the window and so destroyed after it: several makers pass the window a
    // reference to this document or to its parts.
    FrameDocument document;
    // The start-up frame of 4 axes and 5 storeys, with beam and column results already computed
    // for the windows that take the model.
    document.Model() = Analysed(StartUpFrame());
    const std::unique_ptr<QWidget> window = make(document);
    const QStringList missing = controlsWithoutTooltip(window.get());
    QVERIFY2(missing.isEmpty(), qPrintable("no tooltip on " + missing.join(", ")));
}

QTEST_MAIN(TooltipsTest)
#include "TooltipsTest.moc"
