// Setters that must not compile: each MISUSE_ case is built by a test that
// expects the compiler to refuse it. Without one the file is the sound use,
// built with the tests, so that a refusal means the case and nothing else.
#include "host/PropertyTable.h"

#include <cstdint>

namespace {

class Probe : public host::HostedControl {
public:
    void readProperties(const host::PropertyBag&) override {}
    void writeProperties(host::PropertyBag&) const override {}

    int ticks = 0;
    std::int16_t width = 0;
};

struct ProbeTable : host::PropertyTable<Probe> {
    Row<int> Ticks{*this, "Ticks", &Probe::ticks, 0};
    Row<std::int16_t> Width{*this, "Width", &Probe::width, std::int16_t(0)};
};

} // namespace

[[maybe_unused]] void setProbe(Probe& probe, const ProbeTable& table, int ticks, std::int16_t width)
{
#if defined(MISUSE_MISTYPED_NAME)
    table.Tiks.set(probe, ticks);
#elif defined(MISUSE_OTHER_TYPE)
    table.Ticks.set(probe, QString::number(ticks));
#elif defined(MISUSE_WIDER_TYPE)
    table.Width.set(probe, ticks); // an int where the row holds 16 bits
#else
    table.Ticks.set(probe, ticks);
    table.Width.set(probe, width);
#endif
}
