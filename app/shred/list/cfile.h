#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tessivane {

// Device and inode of an item as it was when it was listed; the run checks
// them again before it writes to, enters or removes the item. Zero for both
// means nothing was recorded.
struct ItemIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool known() const { return device != 0 || inode != 0; }
    bool operator==(const ItemIdentity&) const = default;
};

struct ItemIdentityHash {
    std::size_t operator()(const ItemIdentity& id) const noexcept
    {
        return std::hash<std::uint64_t>()(id.inode * 0x9E3779B97F4A7C15ull ^ id.device);
    }
};

// What an item was when it was listed, as its folder's listing said.
enum class ItemType : std::uint8_t { Unknown, Regular, Folder, Link, Special };

// One target of the shred list: its path, whether it is checked for
// shredding, and whether it is a folder. Entries live inside their cFiles and
// are handed out by reference, so a change made through Item() is seen by the
// list; they are never copied.
class cFile {
public:
    cFile(std::string file, bool del, bool isFolder, ItemIdentity identity = {}, ItemIdentity folder = {});
    cFile(const cFile&) = delete;
    cFile& operator=(const cFile&) = delete;

    const std::string& File() const { return m_file; }
    void setFile(std::string vData);
    bool Delete() const { return m_delete; }
    void setDelete(bool vData) { m_delete = vData; }
    bool IsFolder() const { return m_isFolder; }
    void setIsFolder(bool vData) { m_isFolder = vData; }

    // The item the entry was made for.
    const ItemIdentity& Identity() const { return m_identity; }
    // The folder that held the item's name when it was listed (the links of
    // a typed path resolved), unknown for entries made without one.
    const ItemIdentity& FolderIdentity() const { return m_folder; }
    // What the item was when it was listed; Unknown for entries made without a look.
    ItemType Type() const { return m_isFolder ? ItemType::Folder : m_type; }
    void setType(ItemType type) { m_type = type; }

    // The key the entry was added under; it stays even if File is changed.
    const std::string& Key() const { return m_addedAs ? *m_addedAs : m_file; }

    // A folder whose contents could not be read when it was listed: the
    // system's message and error number, so that the run can give that as
    // the reason it leaves what it finds there. Null when it was read.
    struct ListingFailure {
        std::string message;
        int errnum = 0;
    };
    const ListingFailure* NotListed() const { return m_notListed.get(); }
    void setNotListed(ListingFailure failure);

private:
    std::string m_file;
    std::unique_ptr<const std::string> m_addedAs; // set only once File is changed
    std::unique_ptr<const ListingFailure> m_notListed; // rare: kept out of the entry's size
    ItemIdentity m_identity;
    ItemIdentity m_folder;
    bool m_delete;
    bool m_isFolder;
    ItemType m_type = ItemType::Unknown; // in the padding after the flags
};

} // namespace tessivane
