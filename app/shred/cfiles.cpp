/*
 * Keeps the shred list in three parts: an arena of entries, a linear-probing hash table of slots
 * that each hold an arena index and the key's hash, and order_, the arena indices in insertion
 * order. Add appends to the arena and fills a slot. Lookups by key probe the table, and lookups by
 * position go through order_. Remove clears only the slot and the order entry.
 */
#include "shred/cfiles.h"

#include "shred/errors.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

namespace tessivane {

namespace {

constexpr std::size_t kInitialSlots = 16;
constexpr std::size_t kNotFound = std::numeric_limits<std::size_t>::max();

std::uint32_t hashOf(std::string_view key)
{
    const std::size_t h = std::hash<std::string_view>{}(key);
    // Folds the upper half of the hash into the 32 bits a slot stores.
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

}  // namespace

cFiles::cFiles() : slots_(kInitialSlots) {}

std::size_t cFiles::findSlot(std::string_view key, std::uint32_t hash) const
{
    const std::size_t mask = slots_.size() - 1;
    // The probe ends at an empty slot, which Add's load limit always leaves; the stored hash is
    // checked before the key is compared.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.entry == 0)
            return kNotFound;
        if (s.hash == hash && arena_[s.entry - 1].Key() == key)
            return i;
    }
}

void cFiles::grow()
{
    // Re-places each entry by its stored hash; keys are unique, so none need comparing.
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.entry == 0)
            continue;
        std::size_t i = s.hash & mask;
        while (slots_[i].entry != 0)
            i = (i + 1) & mask;
        slots_[i] = s;
    }
}

cFile& cFiles::Add(std::string path, bool del, bool isFolder, ItemIdentity identity)
{
    const std::uint32_t hash = hashOf(path);
    if (findSlot(path, hash) != kNotFound)
        throw DuplicateKeyError();
    // A slot's entry is the arena index plus one, with 0 meaning empty, so the arena must stay
    // inside 32 bits.
    if (arena_.size() >= std::numeric_limits<std::uint32_t>::max() - 1)
        throw std::length_error("shred list is full");
    // Keep the load at or under three quarters so probes stay short.
    if ((used_ + 1) * 4 > slots_.size() * 3)
        grow();
    // Room first, so that nothing can fail once the entry is in the arena.
    if (order_.size() == order_.capacity())
        order_.reserve(std::max<std::size_t>(kInitialSlots, order_.capacity() * 2));
    cFile& entry = arena_.emplace_back(std::move(path), del, isFolder, identity);
    const auto index = static_cast<std::uint32_t>(arena_.size());
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].entry != 0)
        i = (i + 1) & mask;
    slots_[i] = {index, hash};
    ++used_;
    order_.push_back(index - 1);
    return entry;
}

const cFile& cFiles::Item(std::string_view key) const
{
    const std::size_t slot = findSlot(key, hashOf(key));
    if (slot == kNotFound)
        throw NotFoundError();
    return arena_[slots_[slot].entry - 1];
}

const cFile& cFiles::Item(std::size_t position) const
{
    if (position < 1 || position > order_.size())
        throw NotFoundError();
    return arena_[order_[position - 1]];
}

cFile& cFiles::Item(std::string_view key)
{
    return const_cast<cFile&>(std::as_const(*this).Item(key));
}

cFile& cFiles::Item(std::size_t position)
{
    return const_cast<cFile&>(std::as_const(*this).Item(position));
}

bool cFiles::Contains(std::string_view key) const
{
    return findSlot(key, hashOf(key)) != kNotFound;
}

void cFiles::eraseSlot(std::size_t slot)
{
    // Backward-shift deletion keeps every probe chain unbroken without tombstones.
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = slot;
    for (std::size_t i = (hole + 1) & mask; slots_[i].entry != 0; i = (i + 1) & mask) {
        const std::size_t home = slots_[i].hash & mask;
        // The entry may fill the hole when the hole lies on its probe path.
        if (((i - home) & mask) >= ((i - hole) & mask)) {
            slots_[hole] = slots_[i];
            hole = i;
        }
    }
    slots_[hole] = Slot{};
    --used_;
}

std::size_t cFiles::positionOf(std::uint32_t arenaIndex) const
{
    return static_cast<std::size_t>(std::find(order_.begin(), order_.end(), arenaIndex) - order_.begin());
}

void cFiles::Remove(std::string_view key)
{
    const std::size_t slot = findSlot(key, hashOf(key));
    if (slot == kNotFound)
        throw NotFoundError();
    // The arena entry is left in place, so the indices other slots hold stay valid.
    const std::uint32_t index = slots_[slot].entry - 1;
    eraseSlot(slot);
    order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(positionOf(index)));
}

void cFiles::Remove(std::size_t position)
{
    const cFile& entry = Item(position);
    // Removes by Key, so an entry renamed through setFile is still found.
    Remove(std::string_view(entry.Key()));
}

}  // namespace tessivane
