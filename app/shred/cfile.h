#pragma once

#include <cstdint>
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

// One target of the shred list: its path, whether it is checked for
// shredding, and whether it is a folder. Entries live inside their cFiles and
// are handed out by reference, so a change made through Item() is seen by the
// list; they are never copied.
class cFile {
public:
    cFile(std::string file, bool del, bool isFolder, ItemIdentity identity = {});
    cFile(const cFile&) = delete;
    cFile& operator=(const cFile&) = delete;

    const std::string& File() const { return file_; }
    void setFile(std::string vData);
    bool Delete() const { return delete_; }
    void setDelete(bool vData) { delete_ = vData; }
    bool IsFolder() const { return isFolder_; }
    void setIsFolder(bool vData) { isFolder_ = vData; }

    // The item the entry was made for.
    const ItemIdentity& Identity() const { return identity_; }

    // The key the entry was added under; it stays even if File is changed.
    const std::string& Key() const { return addedAs_ ? *addedAs_ : file_; }

private:
    std::string file_;
    std::unique_ptr<const std::string> addedAs_;  // set only once File is changed
    ItemIdentity identity_;
    bool delete_;
    bool isFolder_;
};

}  // namespace tessivane
