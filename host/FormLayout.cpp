/*
 * Stores form layouts as JSON and turns them into widgets and back. toJson and fromJson use the
 * same keys, and load reads a file and parses it with fromJson. buildForm creates each listed
 * control through ControlRegistry, in list order, under the window or under a container placed
 * earlier. It then converts the twips rectangle to pixels. captureForm reads each control's
 * properties and geometry back into a copy of the layout.
 */
#include "host/FormLayout.h"

#include "host/ControlRegistry.h"
#include "host/HostedControl.h"
#include "host/Rounding.h"
#include "host/Twips.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>

namespace host {

const ControlLayout* FormLayout::control(const QString& controlName) const
{
    // Linear search; when names repeat, the first control with that name is returned.
    for (const ControlLayout& c : controls)
        if (c.name == controlName)
            return &c;
    return nullptr;
}

QByteArray FormLayout::toJson() const
{
    QJsonObject root;
    root[QStringLiteral("name")] = name;
    root[QStringLiteral("caption")] = caption;
    root[QStringLiteral("width")] = widthTwips;
    root[QStringLiteral("height")] = heightTwips;
    root[QStringLiteral("properties")] = properties.toJson();
    QJsonArray list;
    for (const ControlLayout& c : controls) {
        QJsonObject o;
        o[QStringLiteral("class")] = c.classId;
        o[QStringLiteral("name")] = c.name;
        // The key is left out when empty; fromJson reads a missing key as an empty string, so the
        // value survives a round trip.
        if (!c.container.isEmpty())
            o[QStringLiteral("container")] = c.container;
        o[QStringLiteral("left")] = c.twips.x();
        o[QStringLiteral("top")] = c.twips.y();
        o[QStringLiteral("width")] = c.twips.width();
        o[QStringLiteral("height")] = c.twips.height();
        o[QStringLiteral("properties")] = c.properties.toJson();
        list.append(o);
    }
    root[QStringLiteral("controls")] = list;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<FormLayout> FormLayout::fromJson(const QByteArray& json, QString* error)
{
    QJsonParseError perr{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &perr);
    if (!doc.isObject()) {
        if (error)
            *error = QStringLiteral("layout is not a JSON object: %1").arg(perr.errorString());
        return std::nullopt;
    }
    const QJsonObject root = doc.object();
    FormLayout f;
    f.name = root.value(QStringLiteral("name")).toString();
    f.caption = root.value(QStringLiteral("caption")).toString();
    // A missing or non-numeric size reads as 0.
    f.widthTwips = root.value(QStringLiteral("width")).toInt();
    f.heightTwips = root.value(QStringLiteral("height")).toInt();
    // A missing properties key gives an empty array; error is passed through to the bag's own
    // parsing.
    auto bag = PropertyBag::fromJson(root.value(QStringLiteral("properties")).toArray(), error);
    if (!bag)
        return std::nullopt;
    f.properties = *bag;
    for (const QJsonValue& v : root.value(QStringLiteral("controls")).toArray()) {
        const QJsonObject o = v.toObject();
        ControlLayout c;
        c.classId = o.value(QStringLiteral("class")).toString();
        c.name = o.value(QStringLiteral("name")).toString();
        c.container = o.value(QStringLiteral("container")).toString();
        c.twips = QRect(o.value(QStringLiteral("left")).toInt(), o.value(QStringLiteral("top")).toInt(),
                        o.value(QStringLiteral("width")).toInt(), o.value(QStringLiteral("height")).toInt());
        auto cbag = PropertyBag::fromJson(o.value(QStringLiteral("properties")).toArray(), error);
        if (!cbag)
            return std::nullopt;
        c.properties = *cbag;
        // Checked only after the properties parse, and one bad control discards the whole layout.
        if (c.classId.isEmpty() || c.name.isEmpty()) {
            if (error)
                *error = QStringLiteral("a control without class or name");
            return std::nullopt;
        }
        f.controls.append(c);
    }
    return f;
}

std::optional<FormLayout> FormLayout::load(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return fromJson(file.readAll(), error);
}

QRect twipsToPixelRect(const QRect& t)
{
    // Each of the four values is converted and rounded on its own, so the width comes from the
    // twips width, not from right minus left.
    return QRect(rnd32(twipsToPixels(t.x())), rnd32(twipsToPixels(t.y())), rnd32(twipsToPixels(t.width())),
                 rnd32(twipsToPixels(t.height())));
}

std::optional<ControlMap> buildForm(const FormLayout& layout, QWidget* window, bool userMode, QString* error)
{
    ControlMap made;
    QList<QWidget*> order;
    auto fail = [&](const QString& why) -> std::optional<ControlMap> {
        if (error)
            *error = why;
        // Children first: deleting a container deletes what it holds.
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            delete *it;
        return std::nullopt;
    };
    // List order matters: a control naming a container must come after that container.
    for (const ControlLayout& c : layout.controls) {
        QWidget* parent = window;
        if (!c.container.isEmpty()) {
            parent = made.value(c.container);
            if (!parent)
                return fail(QStringLiteral("%1: container %2 is not placed before it").arg(c.name, c.container));
        }
        QWidget* w = ControlRegistry::create(c.classId, parent);
        if (!w)
            return fail(QStringLiteral("%1: unknown class %2").arg(c.name, c.classId));
        w->setObjectName(c.name);
        if (auto* hosted = qobject_cast<HostedControl*>(w)) {
            // User mode is set before the properties are read, so readProperties runs with the
            // mode the form will use.
            hosted->setUserMode(userMode);
            hosted->readProperties(c.properties);
        }
        // Applied after the properties, so the layout's rectangle is what stands; widgets that are
        // not HostedControl get only a name and this geometry.
        w->setGeometry(twipsToPixelRect(c.twips));
        made.insert(c.name, w);
        order.append(w);
    }
    // On success the widgets belong to their parents, the window or a container.
    return made;
}

FormLayout captureForm(const FormLayout& layout, const ControlMap& controls)
{
    // Controls missing from the map, or with a null widget, keep their stored entry unchanged.
    FormLayout out = layout;
    for (ControlLayout& c : out.controls) {
        QWidget* w = controls.value(c.name);
        if (!w)
            continue;
        if (auto* hosted = qobject_cast<HostedControl*>(w)) {
            PropertyBag bag;
            hosted->writeProperties(bag);
            // The stored properties are replaced by what the control writes now, not merged.
            c.properties = bag;
        }
        // The twips are rewritten only when the widget moved or resized, so an unchanged control
        // keeps its stored twips even when they are not a whole number of pixels.
        if (w->geometry() != twipsToPixelRect(c.twips))
            c.twips = QRect(w->x() * TwipsPerPixel, w->y() * TwipsPerPixel, w->width() * TwipsPerPixel,
                            w->height() * TwipsPerPixel);
    }
    return out;
}

} // namespace host
