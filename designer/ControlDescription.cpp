#include "ControlDescription.h"

#include "facetkit/qelBUTTON.h"
#include "facetkit/qelNUMERIC.h"
#include "facetkit/qelWHEEL.h"
#include "labelctl/rkLABEL.h"
#include "sliderctl/rkSLIDER.h"

#include <QCoreApplication>

namespace designer {

namespace {

// A control as Designer shows it: drawn as it is, not run. Input never
// reaches it on a form; the design mode keeps it from acting as at run time.
template <class Control>
QWidget* designTime(QWidget* parent)
{
    auto* control = new Control(parent);
    control->setUserMode(false);
    return control;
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
         QSize(100, 32), {{QStringLiteral("Caption"), QStringLiteral("OK")}}, designTime<qelBUTTON>},
        {QStringLiteral("qelNUMERIC"), QStringLiteral("facetkit/qelNUMERIC.h"), QStringLiteral("numericDisplay"),
         tr("Numeric display"),
         tr("A bevelled display of a number in a chosen base, format and function, with a status line."),
         QSize(160, 48), {{QStringLiteral("Value"), 42}}, designTime<qelNUMERIC>},
        {QStringLiteral("qelWHEEL"), QStringLiteral("facetkit/qelWHEEL.h"), QStringLiteral("wheel"),
         tr("Wheel"),
         tr("A spin wheel that steps a value between its minimum and maximum, dragged or by its arrow buttons."),
         QSize(120, 24), {}, designTime<qelWHEEL>},
        {QStringLiteral("labelctl::rkLABEL"), QStringLiteral("labelctl/rkLABEL.h"), QStringLiteral("markupLabel"),
         tr("Markup label"),
         tr("A label whose caption carries bold, italic, underline, strikethrough, colour and line-break tags. "
            "Its Caption and About pages are in the task menu."),
         QSize(160, 40), {{QStringLiteral("Caption"), QStringLiteral("<b>Markup</b> <i>label</i>")}},
         designTime<labelctl::rkLABEL>},
        {QStringLiteral("sliderctl::rkSLIDER"), QStringLiteral("sliderctl/rkSLIDER.h"), QStringLiteral("slider"),
         tr("Slider"),
         tr("A horizontal slider with a groove, tick marks and a draggable arrow picture."),
         QSize(160, 32), {}, designTime<sliderctl::rkSLIDER>},
    };
}

QString domXml(const ControlDescription& control)
{
    return QStringLiteral("<ui language=\"c++\">\n"
                          " <widget class=\"%1\" name=\"%2\">\n"
                          "  <property name=\"geometry\">\n"
                          "   <rect><x>0</x><y>0</y><width>%3</width><height>%4</height></rect>\n"
                          "  </property>\n"
                          "  <property name=\"toolTip\"><string>%5</string></property>\n"
                          " </widget>\n"
                          "</ui>\n")
        .arg(control.className, control.objectName)
        .arg(control.defaultSize.width())
        .arg(control.defaultSize.height())
        .arg(control.toolTip.toHtmlEscaped());
}

} // namespace designer
