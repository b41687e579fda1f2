#pragma once
#include <QSize>
#include <QString>
#include <QVariantHash>
#include <functional>
#include <vector>

class QWidget;

namespace designer {

// What Designer is told about one library control: its C++ class (as uic
// writes it), the header that declares it, how a new one is made, and the
// texts and size a new one starts with.
struct ControlDescription {
    QString className;
    QString includeFile;
    QString objectName; // the name a new one gets on a form (Designer numbers them)
    QString toolTip;
    QString whatsThis;
    QSize defaultSize;
    QVariantHash iconLook; // properties the widget box's icon is drawn with
    std::function<QWidget*(QWidget* parent)> create;    // a new control, as Designer places it
    std::function<QWidget*(QWidget* parent)> construct; // only constructed, as a form's code makes it
};

// The five library controls, in the order the widget box lists them.
std::vector<ControlDescription> libraryControls();

// The control's form in Designer's widget box: its class, name and size.
QString domXml(const ControlDescription& control);

} // namespace designer
