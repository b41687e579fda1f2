/*
 * Gives a markup label on a Designer form a task menu whose actions open the host's property pages
 * for it. The factory builds a menu only when the task-menu interface is requested for an rkLABEL.
 * The menu makes one action per page, and each action opens a dialog with that page in front.
 * Changes the dialog writes straight into the label are put back and replayed through the form's
 * cursor, so Designer records them.
 */
#include "LabelTaskMenu.h"

#include "host/PropertyPages.h"
#include "labelctl/Register.h"
#include "labelctl/rkLABEL.h"

#include <QAction>
#include <QMetaProperty>
#include <QTabWidget>
#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QExtensionManager>

namespace designer {

namespace {

// The label's stored properties, by name.
QVariantHash storedProperties(const QObject& object)
{
    QVariantHash values;
    const QMetaObject* meta = object.metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        // Only writable, stored properties are collected. QWidget's own properties are included
        // because i starts at 0.
        if (property.isWritable() && property.isStored())
            values.insert(QString::fromLatin1(property.name()), property.read(&object));
    }
    return values;
}

} // namespace

QString labelClassName()
{
    return QStringLiteral("labelctl::rkLABEL");
}

LabelTaskMenu::LabelTaskMenu(labelctl::rkLABEL* label, QObject* parent) : QObject(parent), m_label(label)
{
    // These pages are made only for their titles and are deleted at once; showPages makes a fresh
    // set for each dialog.
    const std::vector<host::PropertyPage*> pages = host::createPropertyPages(QString::fromLatin1(labelctl::LabelClassId));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        auto* action = new QAction(tr("%1...").arg(pages[i]->title()), this);
        // Each action captures its own index, so the first action opens page 0, the second page 1,
        // and so on.
        connect(action, &QAction::triggered, this, [this, i] { showPages(int(i)); });
        m_actions << action;
        delete pages[i];
    }
}

QAction* LabelTaskMenu::preferredEditAction() const
{
    // The first page's action is the default edit action; with no pages there is none.
    return m_actions.isEmpty() ? nullptr : m_actions.first();
}

void LabelTaskMenu::showPages(int page)
{
    // This snapshot is taken before the dialog opens, so that its changes can be found afterwards.
    const QVariantHash before = storedProperties(*m_label);
    host::PropertyPageDialog dialog(host::createPropertyPages(QString::fromLatin1(labelctl::LabelClassId)),
                                    {m_label}, m_label->window());
    dialog.tabs()->setCurrentIndex(page);
    dialog.exec();

    // The pages wrote into the label; the form learns of each change through
    // its cursor, which records it for saving and undo.
    QDesignerFormWindowInterface* form = QDesignerFormWindowInterface::findFormWindow(m_label);
    // Outside a form window, whatever the dialog changed stays on the label and nothing is
    // recorded.
    if (!form)
        return;
    const QVariantHash after = storedProperties(*m_label);
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) == it.value())
            continue;
        // Putting the old value back first means the cursor sees a real change from before to
        // after. Setting the new value through the cursor then records it for undo and saving.
        m_label->setProperty(it.key().toLatin1().constData(), before.value(it.key()));
        form->cursor()->setWidgetProperty(m_label, it.key(), it.value());
    }
}

LabelTaskMenuFactory::LabelTaskMenuFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* LabelTaskMenuFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    if (iid != Q_TYPEID(QDesignerTaskMenuExtension))
        return nullptr;
    if (auto* label = qobject_cast<labelctl::rkLABEL*>(object))
        return new LabelTaskMenu(label, parent);
    return nullptr;
}

void registerLabelTaskMenu(QExtensionManager* manager)
{
    if (manager)
        manager->registerExtensions(new LabelTaskMenuFactory(manager), Q_TYPEID(QDesignerTaskMenuExtension));
}

} // namespace designer
