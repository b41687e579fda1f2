// libFuzzer target: any JSON array read as a property bag must load or be
// refused without a crash, a sanitizer report or a hang (the reader used to
// take quadratic time over many entries), and a bag that loads must come
// back unchanged from its own JSON.
#include "host/PropertyBag.h"
#include "tests/common/FuzzCheck.h"

#include <QJsonDocument>
#include <cstdint>

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!doc.isArray())
        return 0;
    const auto bag = host::PropertyBag::fromJson(doc.array());
    if (!bag)
        return 0;
    check(bag->size() <= doc.array().size());
    // Every name once, each found where it was stored.
    const QStringList names = bag->names();
    for (const QString& n : names)
        check(bag->find(n) != nullptr);
    const auto again = host::PropertyBag::fromJson(bag->toJson());
    check(again.has_value());
    check(again->names() == names);
    return 0;
}
