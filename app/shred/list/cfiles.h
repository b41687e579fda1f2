#pragma once

#include "shred/list/cfile.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tessivane {

// The shred list: targets in the order they were added, each under its path
// as key. Keys compare exactly, the way file names compare on POSIX, so two
// files whose names differ only in case are two entries. Lookup by key takes
// constant time. Entries are owned by the list and handed out by reference.
class cFiles {
public:
    cFiles();
    cFiles(const cFiles&) = delete;
    cFiles& operator=(const cFiles&) = delete;

    // Appends a new entry; throws DuplicateKeyError (list unchanged) when the
    // key is already present.
    // `folder` is the identity of the folder holding the item's name, given
    // for items named directly (not found in a walk): such an entry can be
    // found by its place (ItemAt), and a folder entry by its identity.
    cFile& Add(std::string path, bool del, bool isFolder, ItemIdentity identity = {}, ItemIdentity folder = {});
    // By key, or by 1-based position; throw NotFoundError.
    cFile& Item(std::string_view key);
    cFile& Item(std::size_t position);
    const cFile& Item(std::string_view key) const;
    const cFile& Item(std::size_t position) const;
    bool Contains(std::string_view key) const;
    // The entry made with a place for the name `name` in the folder
    // `folder`, however its path was written; nullptr when there is none.
    const cFile* ItemAt(ItemIdentity folder, std::string_view name) const;
    // Whether some entry made with a place has its name in `folder`.
    bool HoldsPlaces(ItemIdentity folder) const;
    // The folder entry made with a place whose item is `folder`; nullptr when none.
    const cFile* PlacedFolder(ItemIdentity folder) const;
    bool HasPlacedFolders() const { return !m_placedFolders.empty(); }
    std::size_t Count() const { return m_order.size(); }
    // Removes like Item finds; throws NotFoundError.
    void Remove(std::string_view key);
    void Remove(std::size_t position);

    template <typename Entry, typename Owner>
    class Iter {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = cFile;
        using difference_type = std::ptrdiff_t;
        using pointer = Entry*;
        using reference = Entry&;
        Iter() = default;
        Iter(Owner* owner, std::size_t i) : m_owner(owner), m_i(i) {}
        reference operator*() const { return m_owner->m_arena[m_owner->m_order[m_i]]; }
        pointer operator->() const { return &**this; }
        Iter& operator++()
        {
            ++m_i;
            return *this;
        }
        Iter operator++(int)
        {
            Iter t = *this;
            ++m_i;
            return t;
        }
        bool operator==(const Iter& o) const { return m_i == o.m_i; }

    private:
        Owner* m_owner = nullptr;
        std::size_t m_i = 0;
    };
    using iterator = Iter<cFile, cFiles>;
    using const_iterator = Iter<const cFile, const cFiles>;
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, m_order.size()}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_order.size()}; }

private:
    // Open addressing with linear probing; a slot holds the arena index + 1
    // (0 = empty) and 32 bits of the key's hash to skip most string compares.
    struct Slot {
        std::uint32_t entry = 0;
        std::uint32_t hash = 0;
    };
    std::size_t findSlot(std::string_view key, std::uint32_t hash) const;
    void grow();
    void eraseSlot(std::size_t slot);
    std::size_t positionOf(std::uint32_t arenaIndex) const;

    std::deque<cFile> m_arena;          // stable addresses; removed entries stay
    std::vector<std::uint32_t> m_order; // arena indices in insertion order
    std::vector<Slot> m_slots;          // size is a power of two
    // Entries made with a place (few: the items named directly), by place
    // (the folder's device and inode, then the name), by folder, and the
    // folders among them by their own identity.
    std::unordered_map<std::string, std::uint32_t> m_places;
    std::unordered_map<std::string, std::uint32_t> m_placesPerFolder;
    std::unordered_map<std::string, std::uint32_t> m_placedFolders;
    std::size_t m_used = 0;
};

} // namespace tessivane
