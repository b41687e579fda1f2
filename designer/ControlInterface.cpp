/*
 * Adapts one ControlDescription to Designer's widget interface. Names, texts and the header come
 * straight from the description, and widget creation and form XML are delegated to it. The icon is
 * drawn from a real control the first time it is asked for and is cached after that.
 * Initialisation runs once per interface and registers a task menu only for the markup label.
 */
#include "ControlInterface.h"

#include "LabelTaskMenu.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QExtensionManager>

namespace designer {

namespace {
constexpr int IconSize = 32;
}

ControlInterface::ControlInterface(ControlDescription description, QObject* parent)
    : QObject(parent), m_description(std::move(description))
{
}

QString ControlInterface::group() const
{
    return QStringLiteral("Tessivane controls");
}

// The icon is the control itself at its default size, drawn and scaled into
// a square with its proportions kept.
QIcon ControlInterface::icon() const
{
    if (!m_icon.isNull())
        return m_icon;
    // The control is made as Designer places it and is deleted once it has been grabbed; only its
    // pixels are kept.
    std::unique_ptr<QWidget> control(m_description.create(nullptr));
    control->resize(m_description.defaultSize);
    for (auto it = m_description.iconLook.cbegin(); it != m_description.iconLook.cend(); ++it)
        control->setProperty(it.key().toLatin1().constData(), it.value());
    const QPixmap drawn = control->grab();
    QPixmap square(IconSize, IconSize);
    square.fill(Qt::transparent);
    // Example: a 100x32 default size scales to 32x10, and the next line centres it at x 0, y
    // (32-10)/2 = 11 on the transparent square.
    const QPixmap scaled = drawn.scaled(IconSize, IconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&square);
    painter.drawPixmap((IconSize - scaled.width()) / 2, (IconSize - scaled.height()) / 2, scaled);
    painter.end();
    m_icon = QIcon(square);
    return m_icon;
}

QWidget* ControlInterface::createWidget(QWidget* parent)
{
    return m_description.create(parent);
}

void ControlInterface::initialize(QDesignerFormEditorInterface* core)
{
    // The flag turns repeated calls into no-ops, so the label's task menu factory is registered at
    // most once per interface.
    if (m_initialized)
        return;
    m_initialized = true;
    // The label's property pages, from its task menu.
    if (core && m_description.className == labelClassName())
        registerLabelTaskMenu(core->extensionManager());
}

QString ControlInterface::domXml() const
{
    return designer::domXml(m_description);
}

} // namespace designer
