/*
 * Registers the label class once with the host: a factory that makes rkLABEL controls, its Caption
 * and About property pages, and accessibility traits that present it as static text named by its
 * caption with the markup removed.
 */
#include "labelctl/Register.h"

#include "labelctl/AboutPage.h"
#include "labelctl/CaptionPage.h"
#include "labelctl/rkLABEL.h"

#include "host/Accessibility.h"
#include "host/ControlRegistry.h"
#include "host/PropertyPages.h"
#include "labelctl/Markup.h"

namespace labelctl {

namespace {
// Static text that reads as the label shows it, without its tags.
host::AccessibleTraits labelTraits()
{
    host::AccessibleTraits t;
    t.role = QAccessible::StaticText;
    // The accessible name is read from the caption at the time it is asked for, with tags
    // stripped.
    t.name = [](const QWidget& w) { return plainText(static_cast<const rkLABEL&>(w).Caption()); };
    t.announced = {{QStringLiteral("Caption"), host::Announce::Name}};
    return t;
}
} // namespace

void registerClasses()
{
    const QString id = QString::fromLatin1(LabelClassId);
    // Returning here keeps a second call from adding the pages and accessibility traits again.
    if (host::ControlRegistry::contains(id))
        return;
    host::ControlRegistry::add(id, [](QWidget* parent) -> QWidget* { return new rkLABEL(parent); });
    host::addPropertyPages(id, {[] { return new CaptionPage; }, [] { return new AboutPage; }});
    host::registerAccessible(rkLABEL::staticMetaObject.className(), labelTraits());
}

} // namespace labelctl
