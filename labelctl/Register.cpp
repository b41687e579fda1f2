#include "labelctl/Register.h"

#include "labelctl/AboutPage.h"
#include "labelctl/CaptionPage.h"
#include "labelctl/rkLABEL.h"

#include "host/ControlRegistry.h"
#include "host/PropertyPages.h"

namespace labelctl {

void registerClasses()
{
    const QString id = QString::fromLatin1(LabelClassId);
    if (host::ControlRegistry::contains(id))
        return;
    host::ControlRegistry::add(id, [](QWidget* parent) -> QWidget* { return new rkLABEL(parent); });
    host::addPropertyPages(id, {[] { return new CaptionPage; }, [] { return new AboutPage; }});
}

} // namespace labelctl
