#include "labelctl/Register.h"

#include "labelctl/rkLABEL.h"

#include "host/ControlRegistry.h"

namespace labelctl {

void registerClasses()
{
    const QString id = QString::fromLatin1(LabelClassId);
    if (host::ControlRegistry::contains(id))
        return;
    host::ControlRegistry::add(id, [](QWidget* parent) -> QWidget* { return new rkLABEL(parent); });
}

} // namespace labelctl
