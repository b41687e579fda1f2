#pragma once
#include "host/Export.h"
#include "host/PropertyBag.h"

#include <QWidget>

namespace host {

// Base of every control a window places by class identifier. A control keeps
// its design-time properties in a property bag: `initProperties` gives a newly
// placed control its defaults, `readProperties` loads them (without running
// the setters' checks and without drawing: the first picture comes from the
// resize that places the control), `writeProperties` saves them. Every public
// setter tells the host through `propertyChanged`.
//
// The extender's name, tool tip and position are the widget's own
// objectName, toolTip and geometry.
class HOST_EXPORT HostedControl : public QWidget {
    Q_OBJECT
public:
    explicit HostedControl(QWidget* parent = nullptr);

    virtual void initProperties() {}
    virtual void readProperties(const PropertyBag& bag) = 0;
    virtual void writeProperties(PropertyBag& bag) const = 0;

    // Design mode (a designer is placing the control) versus user mode (the
    // program is running). Controls are created in user mode.
    bool userMode() const { return m_userMode; }
    void setUserMode(bool on) { m_userMode = on; }

    // Ambient properties the host offers: its font and the instance's name.
    QFont ambientFont() const;
    QString displayName() const { return objectName(); }
    // Name of the container the control sits in (its parent widget).
    QString containerName() const;
    // The window handle every control reports (hWnd / hwnd): its own native
    // window's when it has one, else that of the window it is drawn in.
    // Reading it never makes the control native.
    int windowHandle() const { return static_cast<int>(effectiveWinId()); }

    // Tells the host that property `name` changed (so that a designer saves it).
    void notifyPropertyChanged(const QString& name) { emit propertyChanged(name); }

signals:
    void propertyChanged(const QString& name);

protected:

private:
    bool m_userMode = true;
};

} // namespace host
