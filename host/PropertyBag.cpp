/*
 * Keeps a control's named properties in the order each name was first set, and converts them to
 * and from JSON, with a short text form for fonts besides. Entries sit in a list with a hash from
 * name to position. toJson writes each entry as an object of name, type and value. fromJson reads
 * that form back, checking integer ranges and colour text, and stops with a message at the first
 * entry it cannot take. Colours become hex text, fonts nested objects, and pictures base64 PNG.
 */
#include "host/PropertyBag.h"

#include <QBuffer>
#include <QJsonObject>
#include <QVariant>
#include <cmath>

namespace host {

namespace {

QString colourText(OleColour c)
{
    // Eight upper-case hex digits after 0x: 255 becomes 0x000000FF.
    return QStringLiteral("0x") + QString::number(c, 16).rightJustified(8, QLatin1Char('0')).toUpper();
}

QJsonObject fontToJson(const QFont& f)
{
    // Style flags are written only when set; fontFromJson reads a missing flag as false, so both
    // load alike.
    QJsonObject o;
    o[QStringLiteral("family")] = f.family();
    o[QStringLiteral("size")] = f.pointSizeF();
    if (f.bold())
        o[QStringLiteral("bold")] = true;
    if (f.italic())
        o[QStringLiteral("italic")] = true;
    if (f.underline())
        o[QStringLiteral("underline")] = true;
    if (f.strikeOut())
        o[QStringLiteral("strikeout")] = true;
    return o;
}

QFont fontFromJson(const QJsonObject& o)
{
    QFont f(o.value(QStringLiteral("family")).toString());
    // A missing size reads as 8.25 points; a zero or negative one leaves the QFont's own size.
    const double size = o.value(QStringLiteral("size")).toDouble(8.25);
    if (size > 0)
        f.setPointSizeF(size);
    f.setBold(o.value(QStringLiteral("bold")).toBool());
    f.setItalic(o.value(QStringLiteral("italic")).toBool());
    f.setUnderline(o.value(QStringLiteral("underline")).toBool());
    f.setStrikeOut(o.value(QStringLiteral("strikeout")).toBool());
    return f;
}

QString pictureToText(const QImage& img)
{
    // The image is encoded as PNG into memory, then as base64 text, the form fromJson decodes.
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return QString::fromLatin1(png.toBase64());
}

} // namespace

void PropertyBag::set(const QString& name, const PropertyValue& value)
{
    // A name already present keeps its position and only takes the new value.
    const auto at = m_index.constFind(name);
    if (at != m_index.constEnd()) {
        m_entries[*at].value = value;
        return;
    }
    m_index.insert(name, m_entries.size());
    m_entries.push_back({name, value});
}

const PropertyValue* PropertyBag::find(const QString& name) const
{
    const auto at = m_index.constFind(name);
    // The pointer points into the entry list; it is null for an unknown name.
    return at == m_index.constEnd() ? nullptr : &m_entries[*at].value;
}

QStringList PropertyBag::names() const
{
    QStringList out;
    for (const Entry& e : m_entries)
        out << e.name;
    return out;
}

std::optional<double> PropertyBag::asNumber(const PropertyValue& v)
{
    // Each arithmetic alternative converts directly, bool included (true gives 1.0); a Colour
    // gives its numeric value; strings, fonts and pictures give nothing.
    return std::visit(
        [](const auto& x) -> std::optional<double> {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_arithmetic_v<T>)
                return static_cast<double>(x);
            else if constexpr (std::is_same_v<T, Colour>)
                return static_cast<double>(x.value);
            else
                return std::nullopt;
        },
        v);
}

QJsonArray PropertyBag::toJson() const
{
    QJsonArray out;
    for (const Entry& e : m_entries) {
        QJsonObject o;
        o[QStringLiteral("name")] = e.name;
        // The type tag comes from the alternative the value holds; byte and int16 are widened to
        // int for the JSON value.
        std::visit(
            [&o](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, bool>) {
                    o[QStringLiteral("type")] = QStringLiteral("bool");
                    o[QStringLiteral("value")] = x;
                } else if constexpr (std::is_same_v<T, std::uint8_t>) {
                    o[QStringLiteral("type")] = QStringLiteral("byte");
                    o[QStringLiteral("value")] = static_cast<int>(x);
                } else if constexpr (std::is_same_v<T, std::int16_t>) {
                    o[QStringLiteral("type")] = QStringLiteral("int16");
                    o[QStringLiteral("value")] = static_cast<int>(x);
                } else if constexpr (std::is_same_v<T, std::int32_t>) {
                    o[QStringLiteral("type")] = QStringLiteral("int32");
                    o[QStringLiteral("value")] = static_cast<qint64>(x);
                } else if constexpr (std::is_same_v<T, double>) {
                    o[QStringLiteral("type")] = QStringLiteral("double");
                    o[QStringLiteral("value")] = x;
                } else if constexpr (std::is_same_v<T, QString>) {
                    o[QStringLiteral("type")] = QStringLiteral("string");
                    o[QStringLiteral("value")] = x;
                } else if constexpr (std::is_same_v<T, Colour>) {
                    o[QStringLiteral("type")] = QStringLiteral("colour");
                    o[QStringLiteral("value")] = colourText(x.value);
                } else if constexpr (std::is_same_v<T, QFont>) {
                    o[QStringLiteral("type")] = QStringLiteral("font");
                    o[QStringLiteral("value")] = fontToJson(x);
                } else if constexpr (std::is_same_v<T, Picture>) {
                    o[QStringLiteral("type")] = QStringLiteral("picture");
                    // A picture with none is written as an empty string, which fromJson reads back
                    // as an empty Picture.
                    o[QStringLiteral("value")] = x.isNone() ? QString() : pictureToText(x.image);
                }
            },
            e.value);
        out.append(o);
    }
    return out;
}

std::optional<PropertyBag> PropertyBag::fromJson(const QJsonArray& array, QString* error)
{
    PropertyBag bag;
    auto fail = [error](const QString& why) -> std::optional<PropertyBag> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // A repeated name goes through set(), so the later value wins at the earlier position; an item
    // that is not an object has no name and is refused.
    for (const QJsonValue& item : array) {
        const QJsonObject o = item.toObject();
        const QString name = o.value(QStringLiteral("name")).toString();
        const QString type = o.value(QStringLiteral("type")).toString();
        const QJsonValue v = o.value(QStringLiteral("value"));
        if (name.isEmpty())
            return fail(QStringLiteral("a property without a name"));
        // An integer outside its declared type is refused like any other
        // malformed entry rather than wrapped into another number.
        auto integer = [&](auto type) -> bool {
            using T = decltype(type);
            // A value that is not a number reads as NaN here. The converted value must equal the
            // JSON number, so 2.5 is refused for int16 rather than cut to 2.
            const auto n = numberAs<T>(v.toDouble(std::nan("")));
            if (!n || *n != v.toDouble())
                return false;
            bag.set(name, *n);
            return true;
        };
        if (type == QLatin1String("bool")) {
            bag.set(name, v.toBool());
        } else if (type == QLatin1String("byte") || type == QLatin1String("int16") || type == QLatin1String("int32")) {
            const bool ok = type == QLatin1String("byte")    ? integer(std::uint8_t{})
                            : type == QLatin1String("int16") ? integer(std::int16_t{})
                                                             : integer(std::int32_t{});
            if (!ok)
                return fail(QStringLiteral("property %1: %2 is not a whole number of type %3")
                                .arg(name, v.toVariant().toString(), type));
        } else if (type == QLatin1String("double")) {
            bag.set(name, v.toDouble());
        } else if (type == QLatin1String("string")) {
            bag.set(name, v.toString());
        } else if (type == QLatin1String("colour")) {
            bool ok = false;
            // A colour may be text, decimal or 0x-prefixed as colourText writes it, or a JSON
            // number; only text that does not parse is refused.
            const OleColour c = v.isString() ? v.toString().toUInt(&ok, 0) : static_cast<OleColour>(v.toInteger());
            if (v.isString() && !ok)
                return fail(QStringLiteral("property %1: bad colour %2").arg(name, v.toString()));
            bag.set(name, Colour{c});
        } else if (type == QLatin1String("font")) {
            bag.set(name, fontFromJson(v.toObject()));
        } else if (type == QLatin1String("picture")) {
            Picture p;
            const QString data = v.toString();
            // An empty string leaves the picture empty, as toJson writes one with none.
            if (!data.isEmpty())
                p.image.loadFromData(QByteArray::fromBase64(data.toLatin1()), "PNG");
            bag.set(name, p);
        } else {
            return fail(QStringLiteral("property %1: unknown type '%2'").arg(name, type));
        }
    }
    return bag;
}

QString fontToText(const QFont& f)
{
    // Family, points, then any style words, comma-separated: a 12-point bold Serif gives
    // "Serif,12,bold".
    QString s = f.family() + QLatin1Char(',') + QString::number(f.pointSizeF());
    if (f.bold())
        s += QLatin1String(",bold");
    if (f.italic())
        s += QLatin1String(",italic");
    if (f.underline())
        s += QLatin1String(",underline");
    if (f.strikeOut())
        s += QLatin1String(",strikeout");
    return s;
}

std::optional<QFont> fontFromText(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    // A non-blank family and a size are both required.
    if (parts.size() < 2 || parts[0].trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    const double points = parts[1].trimmed().toDouble(&ok);
    // The size must parse and be positive.
    if (!ok || points <= 0)
        return std::nullopt;
    QFont f(parts[0].trimmed());
    f.setPointSizeF(points);
    for (int i = 2; i < parts.size(); ++i) {
        // Style words are trimmed and compared case-insensitively, so "Serif, 12 , Bold" gives
        // 12-point bold; any other word rejects the whole text.
        const QString flag = parts[i].trimmed().toLower();
        if (flag == QLatin1String("bold"))
            f.setBold(true);
        else if (flag == QLatin1String("italic"))
            f.setItalic(true);
        else if (flag == QLatin1String("underline"))
            f.setUnderline(true);
        else if (flag == QLatin1String("strikeout"))
            f.setStrikeOut(true);
        else
            return std::nullopt;
    }
    return f;
}

} // namespace host
