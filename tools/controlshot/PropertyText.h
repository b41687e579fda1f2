#pragma once
#include <QMetaProperty>
#include <QString>
#include <QVariant>
#include <optional>

// Turns the text of a Name=Value argument into a value of the property's
// type, and a property's value back into text.
namespace controlshot {

// Integers in decimal or 0x hex, true/false, fonts as Family,points[,bold][,italic],
// pictures as a path to an image file, enumerations by number or by key; an
// integer property whose numbers have names (the class info "enum:<Property>")
// takes a name too.
std::optional<QVariant> valueFromText(const QMetaProperty& property, const QString& text, QString* error);
QString valueToText(const QMetaProperty& property, const QVariant& value);

} // namespace controlshot
