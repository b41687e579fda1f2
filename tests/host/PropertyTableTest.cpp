/*
 * Tests PropertyTable, where each Row binds a property name to a control member with its defaults
 * and an optional redraw method. Row::set stores the value, calls the redraw and emits
 * propertyChanged; the table's EqualValue rule decides what setting an unchanged value does.
 * initialise, read and write apply every row to a control or a bag in declaration order, without
 * drawing or notifying. Probe records redraws and notifications so that each test can count them.
 */
#include "host/PropertyTable.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A control with one redrawing property, to watch what a set does.
class Probe : public host::HostedControl {
public:
    Probe()
    {
        // Every propertyChanged name is collected, so a test can count the notifications a set
        // produced.
        connect(this, &HostedControl::propertyChanged, [this](const QString& n) { notified << n; });
    }
    void readProperties(const host::PropertyBag&) override {}
    void writeProperties(host::PropertyBag&) const override {}
    void redraw() { ++redraws; }

    int ticks = 0;
    int redraws = 0;
    QStringList notified;
};

// Its table: one redrawing row, with the rule for an equal value given.
struct ProbeTable : host::PropertyTable<Probe> {
    explicit ProbeTable(host::EqualValue rule) : PropertyTable(rule) {}
    // The last argument is the method a set calls after storing, here counting redraws.
    Row<int> Ticks{*this, "Ticks", &Probe::ticks, 0, &Probe::redraw};
};

} // namespace

TEST(PropertyTable, AnEqualValueDoesWhatTheTableSays)
{
    using host::EqualValue;
    const struct {
        EqualValue rule;
        int redraws; // after a change and then the same value again
        int notifications;
    } cases[] = {
        {EqualValue::Redraw, 2, 1},
        {EqualValue::RedrawAndNotify, 2, 2},
        {EqualValue::Ignore, 1, 1},
    };
    for (const auto& c : cases) {
        const ProbeTable table(c.rule);
        Probe probe;
        table.Ticks.set(probe, 5);
        EXPECT_EQ(probe.ticks, 5);
        EXPECT_EQ(probe.redraws, 1);
        EXPECT_EQ(probe.notified, QStringList{QStringLiteral("Ticks")});
        table.Ticks.set(probe, 5);
        EXPECT_EQ(probe.ticks, 5);
        EXPECT_EQ(probe.redraws, c.redraws) << int(c.rule);
        EXPECT_EQ(probe.notified.size(), c.notifications) << int(c.rule);
    }
}

TEST(PropertyTable, ReadingAndWritingUseTheDefaultForAMissingEntry)
{
    struct : host::PropertyTable<Probe> {
        // Two defaults: 3 is what initialise gives a new control, and 7 is what read uses for a
        // missing entry and what write leaves out.
        Row<int> Ticks{*this, "Ticks", &Probe::ticks, 3, 7, &Probe::redraw};
    } t;
    Probe probe;
    t.initialise(probe);
    EXPECT_EQ(probe.ticks, 3) << "a new control";
    t.read(probe, host::PropertyBag());
    EXPECT_EQ(probe.ticks, 7) << "a bag without the name";
    host::PropertyBag bag;
    t.write(probe, bag);
    EXPECT_TRUE(bag.names().isEmpty()) << "the default for a missing entry is not written";
    // 3 differs from the missing-entry default 7, so this write must store Ticks.
    probe.ticks = 3;
    t.write(probe, bag);
    EXPECT_EQ(bag.names(), QStringList{QStringLiteral("Ticks")});
    EXPECT_EQ(probe.redraws, 0) << "reading and writing draw nothing";
    EXPECT_TRUE(probe.notified.isEmpty()) << "nor tell the host";
}

TEST(PropertyTable, RowsKeepTheOrderTheyAreDeclaredIn)
{
    // Bag order is declaration order, not the names' order.
    struct : host::PropertyTable<Probe> {
        Row<int> Ticks{*this, "Ticks", &Probe::ticks, 0};
        // The MousePointer row supplies its own name and member, filled here through
        // storeMousePointer.
        host::MousePointerRow<Probe> MousePointer{*this};
        Row<int> Redraws{*this, "Redraws", &Probe::redraws, 0};
    } t;
    Probe probe;
    probe.ticks = 1;
    probe.storeMousePointer(2);
    probe.redraws = 3;
    host::PropertyBag bag;
    t.write(probe, bag);
    EXPECT_EQ(t.size(), 3);
    EXPECT_EQ(bag.names(),
              (QStringList{QStringLiteral("Ticks"), QStringLiteral("MousePointer"), QStringLiteral("Redraws")}));
}
