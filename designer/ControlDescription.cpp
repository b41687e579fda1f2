#include "ControlDescription.h"

#include "facetkit/qelBUTTON.h"
#include "facetkit/qelNUMERIC.h"
#include "facetkit/qelWHEEL.h"
#include "labelctl/rkLABEL.h"
#include "sliderctl/rkSLIDER.h"

#include <QCoreApplication>
#include <QMetaEnum>
#include <QMetaProperty>
#include <memory>

namespace designer {

namespace {

// A control as Designer shows it: a new control, as a host places one
// (its properties at their defaults for a new control), drawn as it is, not
// run. Input never reaches it on a form; the design mode keeps it from
// acting as at run time.
template <class Control>
QWidget* constructed(QWidget* parent)
{
    return new Control(parent);
}

template <class Control>
QWidget* designTime(QWidget* parent)
{
    auto* control = new Control(parent);
    control->setUserMode(false);
    control->initProperties();
    return control;
}

// A property value as a form file writes it, for the types a form stores;
// empty for the others. A named value is written by its name, with its
// enumeration's scope, as Designer writes it.
QString uiValue(const QMetaProperty& property, const QVariant& value)
{
    if (property.isEnumType()) {
        const QMetaEnum names = property.enumerator();
        const char* key = names.valueToKey(value.toInt());
        if (!key)
            return {};
        return QStringLiteral("<enum>%1::%2</enum>").arg(QLatin1String(names.scope()), QLatin1String(key));
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        return QStringLiteral("<bool>%1</bool>").arg(value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
    case QMetaType::Int:
        return QStringLiteral("<number>%1</number>").arg(value.toInt());
    case QMetaType::UInt:
        return QStringLiteral("<UInt>%1</UInt>").arg(value.toUInt());
    case QMetaType::Double:
        return QStringLiteral("<double>%1</double>").arg(value.toDouble(), 0, 'g', 17);
    case QMetaType::QString:
        return QStringLiteral("<string>%1</string>").arg(value.toString().toHtmlEscaped());
    default:
        return {};
    }
}

QString tr(const char* text)
{
    return QCoreApplication::translate("designer::ControlDescription", text);
}

} // namespace

std::vector<ControlDescription> libraryControls()
{
    return {
        {QStringLiteral("qelBUTTON"), QStringLiteral("facetkit/qelBUTTON.h"), QStringLiteral("bevelButton"),
         tr("Bevel button"),
         tr("A push button with a lit, bevelled face drawn from one base colour: rectangular, round, rounded "
            "or capsule, with a caption, a picture, and command, check or option behaviour."),
         QSize(100, 32), {{QStringLiteral("Caption"), QStringLiteral("OK")}}, designTime<qelBUTTON>, constructed<qelBUTTON>},
        {QStringLiteral("qelNUMERIC"), QStringLiteral("facetkit/qelNUMERIC.h"), QStringLiteral("numericDisplay"),
         tr("Numeric display"),
         tr("A bevelled display of a number in a chosen base, format and function, with a status line."),
         QSize(160, 48), {{QStringLiteral("Value"), 42}}, designTime<qelNUMERIC>, constructed<qelNUMERIC>},
        {QStringLiteral("qelWHEEL"), QStringLiteral("facetkit/qelWHEEL.h"), QStringLiteral("wheel"),
         tr("Wheel"),
         tr("A spin wheel that steps a value between its minimum and maximum, dragged or by its arrow buttons."),
         QSize(120, 24), {}, designTime<qelWHEEL>, constructed<qelWHEEL>},
        {QStringLiteral("labelctl::rkLABEL"), QStringLiteral("labelctl/rkLABEL.h"), QStringLiteral("markupLabel"),
         tr("Markup label"),
         tr("A label whose caption carries bold, italic, underline, strikethrough, colour and line-break tags. "
            "Its Caption and About pages are in the task menu."),
         QSize(160, 40), {{QStringLiteral("Caption"), QStringLiteral("<b>Markup</b> <i>label</i>")}},
         designTime<labelctl::rkLABEL>, constructed<labelctl::rkLABEL>},
        {QStringLiteral("sliderctl::rkSLIDER"), QStringLiteral("sliderctl/rkSLIDER.h"), QStringLiteral("slider"),
         tr("Slider"),
         tr("A horizontal slider with a groove, tick marks and a draggable arrow picture."),
         QSize(160, 32), {}, designTime<sliderctl::rkSLIDER>, constructed<sliderctl::rkSLIDER>},
    };
}

QString newControlProperties(const ControlDescription& control)
{
    // A program's code made from the form constructs the control and sets
    // what the form holds; it never asks for a new control's defaults. So a
    // new control on a form holds each default that differs from a merely
    // constructed control's value, and the form's code sets it.
    std::unique_ptr<QWidget> placed(control.create(nullptr));
    std::unique_ptr<QWidget> bare(control.construct(nullptr));
    const QMetaObject* meta = placed->metaObject();
    QString properties;
    for (int i = QWidget::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isWritable() || !property.isStored())
            continue;
        const QVariant value = property.read(placed.get());
        const QString text = uiValue(property, value);
        if (!text.isEmpty() && value != property.read(bare.get()))
            properties += QStringLiteral("  <property name=\"%1\">%2</property>\n").arg(QLatin1String(property.name()), text);
    }
    return properties;
}

QString domXml(const ControlDescription& control)
{
    return QStringLiteral("<ui language=\"c++\">\n"
                          " <widget class=\"%1\" name=\"%2\">\n"
                          "  <property name=\"geometry\">\n"
                          "   <rect><x>0</x><y>0</y><width>%3</width><height>%4</height></rect>\n"
                          "  </property>\n"
                          "%5"
                          " </widget>\n"
                          "</ui>\n")
        .arg(control.className, control.objectName)
        .arg(control.defaultSize.width())
        .arg(control.defaultSize.height())
        .arg(newControlProperties(control));
}

} // namespace designer
