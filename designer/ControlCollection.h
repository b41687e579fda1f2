/*
 * Designer's plugin entry point: constructing it registers the library controls' classes, and it
 * then hands Designer one widget interface per library control.
 */
#pragma once
#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

namespace designer {

// The plugin Designer loads: the five library controls.
class ControlCollection : public QObject, public QDesignerCustomWidgetCollectionInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)
public:
    explicit ControlCollection(QObject* parent = nullptr);
    QList<QDesignerCustomWidgetInterface*> customWidgets() const override { return m_controls; }

private:
    // Each interface is created with this collection as its QObject parent, so the collection owns
    // them all.
    QList<QDesignerCustomWidgetInterface*> m_controls;
};

} // namespace designer
