#include "shred/list/cfile.h"

#include <utility>

namespace tessivane {

cFile::cFile(std::string file, bool del, bool isFolder, ItemIdentity identity, ItemIdentity folder)
    : m_file(std::move(file)), m_identity(identity), m_folder(folder), m_delete(del), m_isFolder(isFolder)
{}

void cFile::setFile(std::string vData)
{
    if (!m_addedAs)
        m_addedAs = std::make_unique<const std::string>(m_file);
    m_file = std::move(vData);
}

void cFile::setNotListed(ListingFailure failure)
{
    m_notListed = std::make_unique<const ListingFailure>(std::move(failure));
}

} // namespace tessivane
