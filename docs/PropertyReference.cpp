// Writes the reference's page of the controls' properties: for each control
// its properties, their types, and their values in a new control (as a
// host or Qt Designer places one) and in one only constructed (as code made
// from a form starts), read from the controls themselves.
//
//   tessivane_property_reference OUTPUT.md

#include "facetkit/qelBUTTON.h"
#include "facetkit/qelNUMERIC.h"
#include "facetkit/qelWHEEL.h"
#include "labelctl/rkLABEL.h"
#include "sliderctl/rkSLIDER.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QMetaProperty>
#include <QTextStream>
#include <functional>
#include <memory>

namespace {

QString shown(const QVariant& value)
{
    // Turns a property value into the table's text. Types not listed here fall back to QVariant's
    // own string conversion, which is empty for types it can't convert.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::UInt:
        // Unsigned values such as colours are shown as eight hex digits, so 255 becomes
        // 0x000000FF. toUpper also raises the prefix to 0X, so it is turned back to 0x.
        return QStringLiteral("0x%1").arg(value.toUInt(), 8, 16, QLatin1Char('0')).toUpper().replace(QLatin1String("0X"), QLatin1String("0x"));
    case QMetaType::QString:
        // Escaping makes markup in a caption appear as text in the page instead of being read as
        // HTML.
        return QStringLiteral("\"%1\"").arg(value.toString().toHtmlEscaped());
    case QMetaType::QFont:
        return value.value<QFont>().family() + QStringLiteral(" ") + QString::number(value.value<QFont>().pointSizeF());
    case QMetaType::QImage:
        return value.value<QImage>().isNull() ? QStringLiteral("none") : QStringLiteral("a picture");
    default:
        return value.toString();
    }
}

// One section of the page: its heading, the class name shown beside it, and a factory that returns
// a fresh control on each call.
struct Control {
    const char* title;
    const char* className;
    std::function<host::HostedControl*()> make;
};

template <class C>
host::HostedControl* make()
{
    return new C;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Anything other than exactly one output path exits with 2 and writes nothing; a file that
    // can't be opened exits with 1.
    if (argc != 2)
        return 2;
    const std::vector<Control> controls = {
        {"Bevel button", "qelBUTTON", make<qelBUTTON>},
        {"Numeric display", "qelNUMERIC", make<qelNUMERIC>},
        {"Wheel", "qelWHEEL", make<qelWHEEL>},
        {"Markup label", "labelctl::rkLABEL", make<labelctl::rkLABEL>},
        {"Slider", "sliderctl::rkSLIDER", make<sliderctl::rkSLIDER>},
    };
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return 1;
    QTextStream text(&out);
    text << "# Properties of the controls {#control_properties}\n\n"
            "Each control's Qt properties, read from the controls of this build: the value a new control has "
            "(as a host, or Qt Designer, places one: `initProperties()`) and the value of a control that was only "
            "constructed (as code made from a form starts, before it sets the form's values). Colours are "
            "0x00BBGGRR values, or 0x80000000 plus a system colour index. A setter that is given a value outside "
            "the control's range refuses or clamps it as its header says.\n\n";
    for (const Control& c : controls) {
        std::unique_ptr<host::HostedControl> placed(c.make());
        // Each control is made twice, once with initProperties applied and once only constructed,
        // so both columns come from the same build.
        placed->initProperties();
        std::unique_ptr<host::HostedControl> constructed(c.make());
        text << "## " << c.title << " (" << c.className << ")\n\n"
             << "| property | type | new control | constructed | |\n|---|---|---|---|---|\n";
        const QMetaObject* meta = placed->metaObject();
        // Starting past QWidget's own properties lists only the ones the control classes add.
        for (int i = QWidget::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
            const QMetaProperty p = meta->property(i);
            // Read-only and unstored properties are listed too. The last column marks the
            // read-only ones.
            text << "| `" << p.name() << "` | " << p.typeName() << " | " << shown(p.read(placed.get())) << " | "
                 << shown(p.read(constructed.get())) << " | " << (p.isWritable() ? "" : "read-only") << " |\n";
        }
        text << "\n";
    }
    return 0;
}
