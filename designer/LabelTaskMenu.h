#pragma once
#include <QObject>
#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QExtensionFactory>

class QAction;
class QExtensionManager;

namespace labelctl {
class rkLABEL;
}

namespace designer {

QString labelClassName();

// The markup label's task menu on a form: its Caption and About pages.
class LabelTaskMenu : public QObject, public QDesignerTaskMenuExtension {
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    LabelTaskMenu(labelctl::rkLABEL* label, QObject* parent);

    QAction* preferredEditAction() const override;
    QList<QAction*> taskActions() const override { return m_actions; }

    // Opens the pages with the given one in front (0 Caption, 1 About);
    // what they changed is handed to the form, so that it is saved and can be
    // undone.
    void showPages(int page);

private:
    labelctl::rkLABEL* m_label;
    QList<QAction*> m_actions;
};

class LabelTaskMenuFactory : public QExtensionFactory {
    Q_OBJECT
public:
    explicit LabelTaskMenuFactory(QExtensionManager* parent);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

void registerLabelTaskMenu(QExtensionManager* manager);

} // namespace designer
