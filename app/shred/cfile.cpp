/*
 * Builds shred-list entries; the first setFile keeps the original path, so Key still matches the
 * path the list indexed it under.
 */
#include "shred/cfile.h"

#include <utility>

namespace tessivane {

cFile::cFile(std::string file, bool del, bool isFolder, ItemIdentity identity)
    : file_(std::move(file)), identity_(identity), delete_(del), isFolder_(isFolder) {}

void cFile::setFile(std::string vData)
{
    if (!addedAs_)
        addedAs_ = std::make_unique<const std::string>(file_);
    file_ = std::move(vData);
}

}  // namespace tessivane
