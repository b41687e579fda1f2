#pragma once
#include "host/Export.h"
#include "host/PropertyBag.h"

#include <QImage>
#include <QWidget>
#include <optional>

/// The hosting layer of the control libraries: property bags, the control
/// base, property pages, window layouts, and what the controls share.
namespace host {

/// The pointer shapes a control can show (its `MousePointer`), by the codes
/// a property bag stores. They are in a class of their own, so that their
/// names do not reach into the controls' scopes.
struct HOST_EXPORT MousePointers {
    Q_GADGET
public:
    /// A pointer shape code.
    enum ePointer : int {
        Default = 0,         ///< the pointer of the window below (the default)
        Arrow = 1,           ///< an arrow
        Cross = 2,           ///< a cross hair
        IBeam = 3,           ///< a text cursor
        Icon = 4,            ///< shown as an arrow
        Size = 5,            ///< four arrows
        SizeNESW = 6,        ///< a double arrow from bottom left to top right
        SizeNS = 7,          ///< a vertical double arrow
        SizeNWSE = 8,        ///< a double arrow from top left to bottom right
        SizeWE = 9,          ///< a horizontal double arrow
        UpArrow = 10,        ///< an arrow pointing up
        Hourglass = 11,      ///< the wait pointer
        NoDrop = 12,         ///< the forbidden sign
        ArrowHourglass = 13, ///< an arrow with the busy mark
        ArrowQuestion = 14,  ///< an arrow with a question mark
        SizeAll = 15,        ///< four arrows (as Size)
        Custom = 99          ///< the control's `MouseIcon` (the default pointer when it has none)
    };
    Q_ENUM(ePointer)
};

/// An error a control raises to its caller: a number and its description
/// ("Subscript out of range" is 9).
struct ControlError {
    int number = 0;      ///< the error's number
    QString description; ///< what went wrong, for a person
};

/// Base of every control a window places by class identifier.
///
/// A control keeps its design-time properties in a property bag:
/// initProperties() gives a newly placed control its defaults,
/// readProperties() loads them (without running the setters' checks and
/// without drawing: the first picture comes from the resize that places the
/// control), writeProperties() saves them. Every public setter tells the
/// host through propertyChanged().
///
/// The extender's name, tool tip and position are the widget's own
/// objectName, toolTip and geometry.
///
/// What several controls share lives here once: the window handle, and the
/// mouse pointer (`MousePointer`, with `MouseIcon` for the custom one). A
/// control offers them by declaring the properties over these accessors and
/// adding the pointer's rows to its property table (MouseIconRow,
/// MousePointerRow), where its bag order puts them.
class HOST_EXPORT HostedControl : public QWidget {
    Q_OBJECT
public:
    /// A control in user mode, with the constructed values of its properties.
    explicit HostedControl(QWidget* parent = nullptr);

    /// Gives a newly placed control its defaults (a host or Qt Designer
    /// placing one calls it; a control only constructed keeps its
    /// constructed values). Does nothing here.
    virtual void initProperties() {}
    /// Loads the design-time properties from `bag`; a missing entry takes
    /// its default for a missing entry.
    virtual void readProperties(const PropertyBag& bag) = 0;
    /// Saves the design-time properties into `bag`, in the control's bag
    /// order; a value equal to its default is not written.
    virtual void writeProperties(PropertyBag& bag) const = 0;

    /// Design mode (false: a designer is placing the control) versus user
    /// mode (true: the program is running). Controls are created in user mode.
    bool userMode() const { return m_userMode; }
    /// Sets user mode (true) or design mode (false).
    void setUserMode(bool on) { m_userMode = on; }

    /// The host's ambient font: the font of the window the control sits in.
    QFont ambientFont() const;
    /// The instance's name as the host gives it: the object name.
    QString displayName() const { return objectName(); }
    /// Name of the container the control sits in (its parent widget).
    QString containerName() const;
    /// The window handle every control reports (`hWnd` / `hwnd`): its own
    /// native window's when it has one, else that of the window it is drawn
    /// in. Reading it never makes the control native.
    int windowHandle() const { return static_cast<int>(effectiveWinId()); }

    ///@{
    /// The picture shown as the pointer when `MousePointer` is
    /// MousePointers::Custom: default none. Setting it shows it at once and
    /// tells the host.
    QImage MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QImage& icon);
    ///@}
    ///@{
    /// The pointer shown over the control: default MousePointers::Default;
    /// 0 to 15 the standard shapes, 99 (MousePointers::Custom) the
    /// `MouseIcon`; other codes show an arrow. Setting one shows it at once
    /// and tells the host when the value changed.
    MousePointers::ePointer MousePointer() const { return MousePointers::ePointer(m_mousePointer); }
    void setMousePointer(short pointer);
    ///@}
    /// Shows the stored pointer (after a bag read, say).
    void applyMousePointer();
    /// Stores the icon for the property table's row: no showing, no notification.
    void storeMouseIcon(const QImage& icon) { m_mouseIcon = icon; }
    /// Stores the pointer code for the property table's row: no showing, no notification.
    void storeMousePointer(short pointer) { m_mousePointer = pointer; }

    /// Tells the host that property `name` changed (so that a designer saves it).
    void notifyPropertyChanged(const QString& name) { emit propertyChanged(name); }

    /// Raises an error to a caller through the property system. An
    /// exception must not cross the meta-object code that reads and writes
    /// properties by name (it would end the process), so such an accessor
    /// reports the error here instead: it is kept until the caller takes it,
    /// and errorRaised() tells whoever listens. A failed read gives the
    /// property's empty value. Callers of the C++ accessors get the
    /// exception itself.
    void raiseError(const ControlError& error);
    /// The error raised last, once; nothing when none was raised since.
    std::optional<ControlError> takeError();

signals:
    /// Property `name` changed through its setter (a designer saves it).
    void propertyChanged(const QString& name);
    /// An accessor called by name raised error `number` (see raiseError()).
    void errorRaised(int number, const QString& description);

private:
    bool m_userMode = true;
    std::optional<ControlError> m_error;
    QImage m_mouseIcon;
    short m_mousePointer = 0;
};

} // namespace host
