// libFuzzer target: any text read as a window layout must load or be refused
// without a crash, a sanitizer report or a hang, and a layout that loads
// must read back the same from its own JSON.
#include "host/FormLayout.h"
#include "tests/common/FuzzCheck.h"

#include <cstdint>

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto layout = host::FormLayout::fromJson(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!layout)
        return 0;
    const auto again = host::FormLayout::fromJson(layout->toJson());
    check(again.has_value());
    check(again->name == layout->name && again->controls.size() == layout->controls.size());
    for (qsizetype i = 0; i < layout->controls.size(); ++i)
        check(again->controls[i].properties.names() == layout->controls[i].properties.names());
    return 0;
}
