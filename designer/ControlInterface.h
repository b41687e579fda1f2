/*
 * Declares the adapter between one library control and Designer's widget box. The description
 * passed in is moved into m_description, which answers most queries inline. The icon, widget
 * creation, initialisation and form XML are built in the source file.
 */
#pragma once
#include "ControlDescription.h"

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

namespace designer {

// One library control in Designer's widget box.
class ControlInterface : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    ControlInterface(ControlDescription description, QObject* parent = nullptr);

    QString name() const override { return m_description.className; }
    QString group() const override;
    QString toolTip() const override { return m_description.toolTip; }
    QString whatsThis() const override { return m_description.whatsThis; }
    QString includeFile() const override { return m_description.includeFile; }
    QIcon icon() const override;
    // False for every library control, so Designer treats none of them as a widget that holds
    // children.
    bool isContainer() const override { return false; }
    QWidget* createWidget(QWidget* parent) override;
    bool isInitialized() const override { return m_initialized; }
    void initialize(QDesignerFormEditorInterface* core) override;
    QString domXml() const override;

private:
    ControlDescription m_description;
    bool m_initialized = false;
    // Mutable because icon() is const but fills this cache on its first call.
    mutable QIcon m_icon;
};

} // namespace designer
