#include "host/HostedControl.h"

#include <QApplication>

namespace host {

HostedControl::HostedControl(QWidget* parent) : QWidget(parent) {}

QFont HostedControl::ambientFont() const
{
    if (const QWidget* p = parentWidget())
        return p->font();
    return QApplication::font();
}

QString HostedControl::containerName() const
{
    if (const QWidget* p = parentWidget())
        return p->objectName();
    return QString();
}

} // namespace host
