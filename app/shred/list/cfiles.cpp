#include "shred/list/cfiles.h"

#include "shred/system/errors.h"
#include "shred/system/paths.h"

#include <algorithm>
#include <cstring>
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
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

} // namespace

cFiles::cFiles() : m_slots(kInitialSlots) {}

std::size_t cFiles::findSlot(std::string_view key, std::uint32_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& s = m_slots[i];
        if (s.entry == 0)
            return kNotFound;
        if (s.hash == hash && m_arena[s.entry - 1].Key() == key)
            return i;
    }
}

void cFiles::grow()
{
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& s : old) {
        if (s.entry == 0)
            continue;
        std::size_t i = s.hash & mask;
        while (m_slots[i].entry != 0)
            i = (i + 1) & mask;
        m_slots[i] = s;
    }
}

namespace {

// The place key of a name in a folder.
std::string placeKey(ItemIdentity folder, std::string_view name)
{
    std::string key(sizeof folder.device + sizeof folder.inode, '\0');
    std::memcpy(key.data(), &folder.device, sizeof folder.device);
    std::memcpy(key.data() + sizeof folder.device, &folder.inode, sizeof folder.inode);
    key += name;
    return key;
}

} // namespace

const cFile* cFiles::ItemAt(ItemIdentity folder, std::string_view name) const
{
    if (m_places.empty())
        return nullptr;
    const auto it = m_places.find(placeKey(folder, name));
    return it == m_places.end() ? nullptr : &m_arena[it->second];
}

bool cFiles::HoldsPlaces(ItemIdentity folder) const
{
    return !m_placesPerFolder.empty() && m_placesPerFolder.count(placeKey(folder, {})) != 0;
}

const cFile* cFiles::PlacedFolder(ItemIdentity folder) const
{
    const auto it = m_placedFolders.find(placeKey(folder, {}));
    return it == m_placedFolders.end() ? nullptr : &m_arena[it->second];
}

cFile& cFiles::Add(std::string path, bool del, bool isFolder, ItemIdentity identity, ItemIdentity folder)
{
    const std::uint32_t hash = hashOf(path);
    if (findSlot(path, hash) != kNotFound)
        throw DuplicateKeyError();
    if (m_arena.size() >= std::numeric_limits<std::uint32_t>::max() - 1)
        throw std::length_error("shred list is full");
    // Keep the load at or under three quarters so probes stay short.
    if ((m_used + 1) * 4 > m_slots.size() * 3)
        grow();
    // Room first, so that nothing can fail once the entry is in the arena.
    if (m_order.size() == m_order.capacity())
        m_order.reserve(std::max<std::size_t>(kInitialSlots, m_order.capacity() * 2));
    std::string place = folder.known() ? placeKey(folder, LastName(path)) : std::string();
    cFile& entry = m_arena.emplace_back(std::move(path), del, isFolder, identity, folder);
    const auto index = static_cast<std::uint32_t>(m_arena.size());
    if (!place.empty()) {
        m_places.try_emplace(std::move(place), index - 1);
        ++m_placesPerFolder[placeKey(folder, {})];
        if (isFolder && identity.known())
            m_placedFolders.try_emplace(placeKey(identity, {}), index - 1);
    }
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = hash & mask;
    while (m_slots[i].entry != 0)
        i = (i + 1) & mask;
    m_slots[i] = {index, hash};
    ++m_used;
    m_order.push_back(index - 1);
    return entry;
}

const cFile& cFiles::Item(std::string_view key) const
{
    const std::size_t slot = findSlot(key, hashOf(key));
    if (slot == kNotFound)
        throw NotFoundError();
    return m_arena[m_slots[slot].entry - 1];
}

const cFile& cFiles::Item(std::size_t position) const
{
    if (position < 1 || position > m_order.size())
        throw NotFoundError();
    return m_arena[m_order[position - 1]];
}

cFile& cFiles::Item(std::string_view key) { return const_cast<cFile&>(std::as_const(*this).Item(key)); }

cFile& cFiles::Item(std::size_t position) { return const_cast<cFile&>(std::as_const(*this).Item(position)); }

bool cFiles::Contains(std::string_view key) const { return findSlot(key, hashOf(key)) != kNotFound; }

void cFiles::eraseSlot(std::size_t slot)
{
    // Backward-shift deletion keeps every probe chain unbroken without tombstones.
    const std::size_t mask = m_slots.size() - 1;
    std::size_t hole = slot;
    for (std::size_t i = (hole + 1) & mask; m_slots[i].entry != 0; i = (i + 1) & mask) {
        const std::size_t home = m_slots[i].hash & mask;
        // The entry may fill the hole when the hole lies on its probe path.
        if (((i - home) & mask) >= ((i - hole) & mask)) {
            m_slots[hole] = m_slots[i];
            hole = i;
        }
    }
    m_slots[hole] = Slot{};
    --m_used;
}

std::size_t cFiles::positionOf(std::uint32_t arenaIndex) const
{
    return static_cast<std::size_t>(std::find(m_order.begin(), m_order.end(), arenaIndex) - m_order.begin());
}

void cFiles::Remove(std::string_view key)
{
    const std::size_t slot = findSlot(key, hashOf(key));
    if (slot == kNotFound)
        throw NotFoundError();
    const std::uint32_t index = m_slots[slot].entry - 1;
    const cFile& entry = m_arena[index];
    if (entry.FolderIdentity().known()) {
        const auto place = m_places.find(placeKey(entry.FolderIdentity(), LastName(entry.Key())));
        if (place != m_places.end() && place->second == index) {
            m_places.erase(place);
            const auto perFolder = m_placesPerFolder.find(placeKey(entry.FolderIdentity(), {}));
            if (perFolder != m_placesPerFolder.end() && --perFolder->second == 0)
                m_placesPerFolder.erase(perFolder);
            const auto folder = m_placedFolders.find(placeKey(entry.Identity(), {}));
            if (folder != m_placedFolders.end() && folder->second == index)
                m_placedFolders.erase(folder);
        }
    }
    eraseSlot(slot);
    m_order.erase(m_order.begin() + static_cast<std::ptrdiff_t>(positionOf(index)));
}

void cFiles::Remove(std::size_t position)
{
    const cFile& entry = Item(position);
    Remove(std::string_view(entry.Key()));
}

} // namespace tessivane
