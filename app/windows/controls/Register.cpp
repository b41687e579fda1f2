#include "app/windows/controls/Register.h"

#include "app/windows/controls/AnimatedPicture.h"
#include "app/windows/controls/CheckListBox.h"
#include "app/windows/controls/ElasticPanel.h"
#include "app/windows/controls/ListBox.h"
#include "app/windows/controls/Panel.h"
#include "app/windows/controls/PictureBox.h"
#include "app/windows/controls/PlainLabel.h"
#include "app/windows/controls/ScrollPanel.h"
#include "app/windows/controls/ShapeOutline.h"
#include "app/windows/controls/TabContainer.h"
#include "app/windows/controls/TextBox.h"

#include "host/ControlRegistry.h"

namespace tessivane::windows {

void registerClasses()
{
    using host::ControlRegistry;
    ControlRegistry::add(QStringLiteral("Tessivane.PictureBox"), [](QWidget* p) { return new PictureBox(p); });
    ControlRegistry::add(QStringLiteral("Tessivane.Panel"), [](QWidget* p) { return new Panel(p); });
    ControlRegistry::add(QStringLiteral("Tessivane.TextBox"), [](QWidget* p) { return new TextBox(p); });
    ControlRegistry::add(QStringLiteral("Tessivane.Label"), [](QWidget* p) { return new PlainLabel(p); });
    ControlRegistry::add(QStringLiteral("Tessivane.AnimatedPicture"),
                         [](QWidget* p) { return new AnimatedPicture(p); });
    ControlRegistry::add(QStringLiteral("Tessivane.ListBox"), [](QWidget* p) { return new ListBox(p); });
    ControlRegistry::add(QStringLiteral("Tessivane.CheckListBox"), [](QWidget* p) { return new CheckListBox(p); });
    ControlRegistry::add(QStringLiteral("Tessivane.Elastic"), [](QWidget* p) { return new ElasticPanel(p); });
    ControlRegistry::add(QStringLiteral("Tessivane.Tab"), [](QWidget* p) { return new TabContainer(p); });
    ControlRegistry::add(QStringLiteral("Tessivane.ScrollPanel"), [](QWidget* p) { return new ScrollPanel(p); });
    ControlRegistry::add(QStringLiteral("Tessivane.Shape"), [](QWidget* p) { return new ShapeOutline(p); });
    ControlRegistry::add(QStringLiteral("Tessivane.Line"), [](QWidget* p) { return new LineShape(p); });
}

} // namespace tessivane::windows
