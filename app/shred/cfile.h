#pragma once

#include <memory>
#include <string>

namespace tessivane {

// One target of the shred list: its path, whether it is checked for
// shredding, and whether it is a folder. Entries live inside their cFiles and
// are handed out by reference, so a change made through Item() is seen by the
// list; they are never copied.
class cFile {
public:
    cFile(std::string file, bool del, bool isFolder);
    cFile(const cFile&) = delete;
    cFile& operator=(const cFile&) = delete;

    const std::string& File() const { return file_; }
    void setFile(std::string vData);
    bool Delete() const { return delete_; }
    void setDelete(bool vData) { delete_ = vData; }
    bool IsFolder() const { return isFolder_; }
    void setIsFolder(bool vData) { isFolder_ = vData; }

    // The key the entry was added under; it stays even if File is changed.
    const std::string& Key() const { return addedAs_ ? *addedAs_ : file_; }

private:
    std::string file_;
    std::unique_ptr<const std::string> addedAs_;  // set only once File is changed
    bool delete_;
    bool isFolder_;
};

}  // namespace tessivane
