/*
 * Converts the text of a property value into a QVariant of the property's type, and a value back
 * into text for printing. valueFromText tries three cases in order: Qt enumerations, integer
 * properties that name their numbers through class info, and then the property's meta type.
 * valueToText checks the same cases in the same order. Both share parseInteger and namedNumbers.
 * Failures return nullopt and write a message naming the property into *error.
 */
#include "PropertyText.h"

#include "host/PropertyBag.h"

#include <QFont>
#include <QMetaEnum>
#include <QImage>
#include <QPixmap>

namespace controlshot {

namespace {

// Surrounding spaces are ignored. For example, "0x1F" gives 31, "-0x10" gives -16 and "42" gives
// 42. Empty text or trailing characters give nullopt.
std::optional<qlonglong> parseInteger(const QString& text)
{
    bool ok = false;
    const QString t = text.trimmed();
    qlonglong v = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = static_cast<qlonglong>(t.mid(2).toULongLong(&ok, 16));
    else if (t.startsWith(QLatin1String("-0x"), Qt::CaseInsensitive))
        v = -static_cast<qlonglong>(t.mid(3).toULongLong(&ok, 16));
    else
        v = t.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

// An integer property whose numbers have names says so in its class's
// "enum:<Property>" class info: an enumeration of that class ("eShape"), or
// one in a namespace by its full type name ("appcontrols::pbdraw::BarStyle").
std::optional<QMetaEnum> namedNumbers(const QMetaProperty& p)
{
    const QMetaObject* owner = p.enclosingMetaObject();
    if (!owner)
        return std::nullopt;
    // For a property Shape, the class info key looked up is "enum:Shape".
    const int info = owner->indexOfClassInfo(QByteArray("enum:").append(p.name()).constData());
    if (info < 0)
        return std::nullopt;
    const QByteArray name = owner->classInfo(info).value();
    const QMetaObject* scope = owner;
    QByteArray shortName = name;
    // A qualified name is resolved through its registered meta type to that type's meta object and
    // searched there by its last part. An unqualified name is searched in the owning class. An
    // unregistered type leaves scope null, which gives nullopt.
    if (const qsizetype sep = name.lastIndexOf("::"); sep >= 0) {
        scope = QMetaType::fromName(name).metaObject();
        shortName = name.mid(sep + 2);
    }
    const int index = scope ? scope->indexOfEnumerator(shortName.constData()) : -1;
    if (index < 0)
        return std::nullopt;
    return scope->enumerator(index);
}

} // namespace

std::optional<QVariant> valueFromText(const QMetaProperty& p, const QString& text, QString* error)
{
    // Produces "Name: bad value 'text' (reason)". error must not be null.
    auto bad = [&](const QString& what) -> std::optional<QVariant> {
        *error = QStringLiteral("%1: bad value '%2' (%3)").arg(QString::fromLatin1(p.name()), text, what);
        return std::nullopt;
    };
    if (p.isEnumType()) {
        const QMetaEnum e = p.enumerator();
        // A number is accepted as it is, without being looked up among the enumeration's keys.
        if (auto n = parseInteger(text))
            return QVariant(static_cast<int>(*n));
        bool ok = false;
        const int v = e.keyToValue(text.toLatin1().constData(), &ok);
        if (!ok)
            return bad(QStringLiteral("expected a number or a member of %1").arg(QString::fromLatin1(e.name())));
        return QVariant(v);
    }
    // Text that parses as an integer skips this case and falls through to the integer conversion
    // below. Only names reach keyToValue.
    if (const auto names = namedNumbers(p); names && !parseInteger(text)) {
        bool ok = false;
        const int v = names->keyToValue(text.trimmed().toLatin1().constData(), &ok);
        if (!ok)
            return bad(QStringLiteral("expected a number or a member of %1").arg(QString::fromLatin1(names->name())));
        QVariant value(v);
        // The key's value is converted to the property's own integer type. A failed conversion is
        // reported as out of range.
        if (!value.convert(p.metaType()))
            return bad(QStringLiteral("out of range"));
        return value;
    }
    switch (p.metaType().id()) {
    case QMetaType::Bool: {
        const QString t = text.trimmed().toLower();
        // The comparison ignores case, so "TRUE" is accepted. "-1" also means true.
        if (t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("-1"))
            return QVariant(true);
        if (t == QLatin1String("false") || t == QLatin1String("0"))
            return QVariant(false);
        return bad(QStringLiteral("expected true or false"));
    }
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::SChar: {
        const auto n = parseInteger(text);
        if (!n)
            return bad(QStringLiteral("expected an integer"));
        // The value is parsed as a qlonglong first, then converted to the property's type.
        QVariant v(*n);
        if (!v.convert(p.metaType()))
            return bad(QStringLiteral("out of range"));
        return v;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        bool ok = false;
        const double d = text.trimmed().toDouble(&ok);
        if (!ok)
            return bad(QStringLiteral("expected a number"));
        QVariant v(d);
        // A Float property gets the parsed double narrowed to float.
        v.convert(p.metaType());
        return v;
    }
    case QMetaType::QString:
        // Strings are kept untrimmed, with their spaces.
        return QVariant(text);
    case QMetaType::QFont: {
        const auto f = host::fontFromText(text);
        if (!f)
            return bad(QStringLiteral("expected Family,points[,bold][,italic]"));
        return QVariant(*f);
    }
    case QMetaType::QImage: {
        // Empty text clears the picture. Any other text is a file path, and a file that cannot be
        // read is an error.
        if (text.isEmpty())
            return QVariant(QImage());
        QImage img(text);
        if (img.isNull())
            return bad(QStringLiteral("cannot read the picture file"));
        return QVariant(img);
    }
    case QMetaType::QPixmap: {
        if (text.isEmpty())
            return QVariant(QPixmap());
        QPixmap pm(text);
        if (pm.isNull())
            return bad(QStringLiteral("cannot read the picture file"));
        return QVariant(pm);
    }
    default:
        return bad(
            QStringLiteral("properties of type %1 cannot be given as text").arg(QString::fromLatin1(p.typeName())));
    }
}

QString valueToText(const QMetaProperty& p, const QVariant& v)
{
    // The number as stored, then its name: "3 (Capsule)".
    if (p.isEnumType()) {
        // A number with no key prints as the bare number, for example "7".
        const char* key = p.enumerator().valueToKey(v.toInt());
        return key ? QStringLiteral("%1 (%2)").arg(v.toInt()).arg(QString::fromLatin1(key)) : QString::number(v.toInt());
    }
    if (const auto names = namedNumbers(p)) {
        const char* key = names->valueToKey(v.toInt());
        return key ? QStringLiteral("%1 (%2)").arg(v.toInt()).arg(QString::fromLatin1(key))
                   : QString::number(v.toInt());
    }
    switch (p.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::UInt:
        // The value is padded to eight uppercase hex digits, so 255 prints as "0x000000FF".
        // parseInteger reads this form back.
        return QStringLiteral("0x") + QString::number(v.toUInt(), 16).rightJustified(8, QLatin1Char('0')).toUpper();
    case QMetaType::QFont:
        return host::fontToText(v.value<QFont>());
    case QMetaType::QImage: {
        const QImage img = v.value<QImage>();
        // A picture is described only by its size, for example "(picture 32x16)".
        return img.isNull() ? QStringLiteral("(none)")
                            : QStringLiteral("(picture %1x%2)").arg(img.width()).arg(img.height());
    }
    case QMetaType::QPixmap: {
        const QPixmap pm = v.value<QPixmap>();
        return pm.isNull() ? QStringLiteral("(none)")
                           : QStringLiteral("(picture %1x%2)").arg(pm.width()).arg(pm.height());
    }
    default:
        // Any other type uses QVariant's own text conversion.
        return v.toString();
    }
}

} // namespace controlshot
