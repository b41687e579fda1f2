#pragma once
#include "host/Export.h"
#include "host/PropertyBag.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <optional>

class QWidget;

namespace host {

/// One control of a window's layout: its class identifier, its name, the
/// control it sits in (empty: the window itself), its geometry in twips and
/// its design-time property bag.
struct ControlLayout {
    QString classId;        ///< "Library.CLASS"
    QString name;           ///< the control's name on the window
    QString container;      ///< the control it sits in; empty: the window
    QRect twips;            ///< left, top, width, height
    PropertyBag properties; ///< its design-time properties
    /// Equal in every field.
    friend bool operator==(const ControlLayout&, const ControlLayout&) = default;
};

/// A window's layout as kept in its JSON layout file.
struct HOST_EXPORT FormLayout {
    QString name;                  ///< the window's name ("frmMain")
    QString caption;               ///< its title
    int widthTwips = 0;            ///< its client width
    int heightTwips = 0;           ///< its client height
    PropertyBag properties;        ///< the window's own settings (BackColor, ...)
    QList<ControlLayout> controls; ///< its controls, containers before what they hold

    /// The control named `controlName`; nullptr when there is none.
    const ControlLayout* control(const QString& controlName) const;

    /// The layout as its JSON file holds it.
    QByteArray toJson() const;
    /// A layout read from JSON; nothing (and `error` says why) when it is not one.
    static std::optional<FormLayout> fromJson(const QByteArray& json, QString* error = nullptr);
    /// Reads a layout file (a resource path such as ":/layouts/frmMain.json" works).
    static std::optional<FormLayout> load(const QString& path, QString* error = nullptr);
    /// Equal in every field.
    friend bool operator==(const FormLayout&, const FormLayout&) = default;
};

/// The controls a loader created, by name.
using ControlMap = QHash<QString, QWidget*>;

/// Creates a layout's controls on `window` through the registry, in layout
/// order: each is named, put in its container, given its bag through its own
/// property-reading code, then placed (the placing resize draws the first
/// picture). Returns nullopt with a message when a class is unknown or a
/// container is missing.
HOST_EXPORT std::optional<ControlMap> buildForm(const FormLayout& layout, QWidget* window, bool userMode = true,
                                                QString* error = nullptr);

/// The layout as it stands now: every hosted control writes its bag back;
/// a geometry the control still has keeps its exact twips.
HOST_EXPORT FormLayout captureForm(const FormLayout& layout, const ControlMap& controls);

/// A rectangle in twips as pixels (each edge rounded half to even).
HOST_EXPORT QRect twipsToPixelRect(const QRect& twips);

} // namespace host
