// The SVG the diagrams are written as, parsed back by Qt's XML reader.

#include "diagrams/SvgCanvas.h"

#include "diagrams/DiagramSvg.h"
#include "model/Analysis.h"
#include "support/TestFrames.h"

#include <QTest>
#include <QXmlStreamReader>

using namespace kestrum;

namespace {

// Draws analysed frames and single texts to SVG and reads the result back with an XML parser, so
// that a broken tag or an unescaped character shows as a parse error. The model from analysed goes
// through DiagramSvg, and parse reduces the SVG to an error, the root element and the texts, which
// the slots compare. A failed parse is returned as a message; an empty one means success.
FrameModel analysed(int axes, int storeys) {
    FrameModel m = StartupFrame();
    m.AxisCount = axes;
    m.StoreyCount = storeys;
    for (int i = 1; i <= MaxCount; ++i)
        m.SpanLength[i] = m.StoreyHeight[i] = 3.5;
    return Analysed(m);
}

struct Parsed {
    QString error;
    QString root;
    QStringList texts;
};

Parsed parse(const std::string& svg) {
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    Parsed p;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (p.root.isEmpty())
            p.root = xml.name().toString() + " " + xml.namespaceUri().toString() + " " +
                     xml.attributes().value("width").toString() + "x" +
                     xml.attributes().value("height").toString();
        // readElementText also moves the reader on to the closing tag, and reports an error if an
        // element is nested in the text.
        if (xml.name() == QLatin1String("text"))
            p.texts << xml.readElementText();
    }
    // atEnd is also true after an error, so the loop stops there and the cause is picked up here.
    if (xml.hasError())
        p.error = xml.errorString() + " at line " + QString::number(xml.lineNumber());
    return p;
}

} // namespace

class SvgCanvasTest : public QObject {
    Q_OBJECT
private slots:
    void diagramsAreWellFormed_data() {
        QTest::addColumn<int>("axes");
        QTest::addColumn<int>("storeys");
        QTest::addColumn<int>("quantity");
        QTest::newRow("start-up moment") << 4 << 5 << int(DiagramQuantity::Moment);
        QTest::newRow("20x20 moment") << 20 << 20 << int(DiagramQuantity::Moment);
        QTest::newRow("20x20 shear") << 20 << 20 << int(DiagramQuantity::Shear);
        QTest::newRow("2x1 axial") << 2 << 1 << int(DiagramQuantity::Axial);
    }

    void diagramsAreWellFormed() {
        QFETCH(int, axes);
        QFETCH(int, storeys);
        QFETCH(int, quantity);
        const FrameModel m = analysed(axes, storeys);
        const auto q = DiagramQuantity(quantity);
        const Parsed p =
            parse(DiagramSvg(m, ApproximateDiagrams(m, q), q, ElasticSections{}, 800, 600));
        QCOMPARE(p.error, QString());
        QCOMPARE(p.root, QString("svg http://www.w3.org/2000/svg 800x600"));
        QVERIFY(p.texts.contains(QString::number(axes))); // the last column line's number
        // For 4 axes and 5 storeys this asks for at least 10 texts.
        QVERIFY(p.texts.size() > axes + storeys);
    }

    void textIsEscaped() {
        SvgCanvas canvas(100, 50);
        canvas.TextOut(1, 2, "a<b & \"c\" > \u03A3");
        const Parsed p = parse(canvas.Svg());
        QCOMPARE(p.error, QString());
        // Comparing after parsing leaves the form of the escapes open.
        QCOMPARE(p.texts, QStringList{QString::fromUtf8("a<b & \"c\" > \u03A3")});
    }
};

// Only strings and XML are handled, so no GUI application is created.
QTEST_GUILESS_MAIN(SvgCanvasTest)
#include "SvgCanvasTest.moc"
