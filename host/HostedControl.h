#pragma once
#include "host/Export.h"
#include "host/PropertyBag.h"

#include <QImage>
#include <QWidget>
#include <optional>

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
//
// What several controls share lives here once: the window handle, and the
// mouse pointer (`MousePointer`, with `MouseIcon` for the custom one). A
// control offers them by declaring the properties over these accessors and
// adding the pointer's rows to its property table (`MouseIconRow`,
// `MousePointerRow`), where its bag order puts them.
// An error a control raises to its caller: a number and its description
// ("Subscript out of range" is 9).
struct ControlError {
    int number = 0;
    QString description;
};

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

    // The pointer shown over the control: 0 the default, 1 to 15 the
    // standard shapes, CustomPointer the icon. Setting one shows it at once
    // and tells the host when the value changed.
    QImage MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QImage& icon);
    short MousePointer() const { return m_mousePointer; }
    void setMousePointer(short pointer);
    // Shows the stored pointer (after a bag read, say).
    void applyMousePointer();
    // Storage for the property table's rows: no showing, no notification.
    void storeMouseIcon(const QImage& icon) { m_mouseIcon = icon; }
    void storeMousePointer(short pointer) { m_mousePointer = pointer; }

    // Tells the host that property `name` changed (so that a designer saves it).
    void notifyPropertyChanged(const QString& name) { emit propertyChanged(name); }

    // Errors raised to a caller through the property system. An exception
    // must not cross the meta-object code that reads and writes properties
    // by name (it would end the process), so such an accessor reports the
    // error here instead: it is kept until the caller takes it, and
    // errorRaised tells whoever listens. A failed read gives the property's
    // empty value. Callers of the C++ accessors get the exception itself.
    void raiseError(const ControlError& error);
    // The error raised last, once; nothing when none was raised since.
    std::optional<ControlError> takeError();

signals:
    void propertyChanged(const QString& name);
    void errorRaised(int number, const QString& description);

private:
    bool m_userMode = true;
    std::optional<ControlError> m_error;
    QImage m_mouseIcon;
    short m_mousePointer = 0;
};

} // namespace host
