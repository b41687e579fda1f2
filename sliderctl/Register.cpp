#include "sliderctl/Register.h"

#include "host/ControlRegistry.h"
#include "sliderctl/rkSLIDER.h"

namespace sliderctl {

void registerClasses()
{
    static const QString classId = QStringLiteral("rkSLIDERCTL.rkSLIDER");
    if (host::ControlRegistry::contains(classId))
        return;
    host::ControlRegistry::add(classId, [](QWidget* parent) -> QWidget* { return new rkSLIDER(parent); });
}

} // namespace sliderctl
