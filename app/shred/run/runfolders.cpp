#include "shred/run/runfolders.h"

#include "shred/system/paths.h"

namespace tessivane {

namespace {

// True when `folder` is `path` or a folder above it.
bool contains(const std::string& folder, const std::string& path)
{
    if (path.size() < folder.size() || path.compare(0, folder.size(), folder) != 0)
        return false;
    return path.size() == folder.size() || folder == "/" || path[folder.size()] == '/';
}

} // namespace

std::pair<std::string, std::string> SplitFullPath(const std::string& fullPath)
{
    const std::size_t slash = fullPath.rfind('/');
    if (slash == std::string::npos)
        return {".", fullPath};
    return {slash == 0 ? "/" : fullPath.substr(0, slash), fullPath.substr(slash + 1)};
}

RunFolders::RunFolders(const cFiles& list) : m_list(list)
{
    for (const cFile& entry : list) {
        std::string full = FullPath(entry.Key());
        // Only the first entry of each folder counts: they all agree.
        if (entry.FolderIdentity().known())
            m_anchors.try_emplace(SplitFullPath(full).first, entry.FolderIdentity());
        if (entry.IsFolder() && full != entry.Key())
            m_chosenFolders.emplace(std::move(full), entry.Identity());
    }
}

bool RunFolders::listedFolder(const std::string& fullPath) const
{
    if (m_chosenFolders.count(fullPath))
        return true;
    try {
        return m_list.Item(fullPath).IsFolder();
    } catch (const std::exception&) {
        return false;
    }
}

ItemIdentity RunFolders::ListedIdentity(const std::string& fullPath) const
{
    if (const auto it = m_chosenFolders.find(fullPath); it != m_chosenFolders.end())
        return it->second;
    try {
        return m_list.Item(fullPath).Identity();
    } catch (const std::exception&) {
        return {};
    }
}

void RunFolders::openAnchor(const std::string& fullPath)
{
    m_stack.clear();
    // The topmost listed folder on the way down; the folder above it is not
    // part of the selection and is the only one opened by its path.
    std::string top = fullPath;
    if (listedFolder(top)) {
        for (;;) {
            const std::string up = SplitFullPath(top).first;
            if (up == top || !listedFolder(up))
                break;
            top = up;
        }
        top = SplitFullPath(top).first;
    }
    const auto anchor = m_anchors.find(top);
    m_stack.push_back({top, OpenAnchorFolder(top, anchor == m_anchors.end() ? ItemIdentity{} : anchor->second)});
}

void RunFolders::descendTo(const std::string& fullPath)
{
    while (m_stack.back().path != fullPath) {
        const std::string& above = m_stack.back().path;
        const std::size_t start = above == "/" ? 1 : above.size() + 1;
        const std::size_t end = fullPath.find('/', start);
        const std::string next = fullPath.substr(0, end);
        const std::string name = next.substr(start);
        // Everything below the anchor is inside the selection: an owned
        // folder gets the owner access that emptying it needs.
        OpenFolder folder =
            OpenSubFolder(m_stack.back().folder, name, ListedIdentity(next), FolderAccess::GrantToShred);
        m_stack.push_back({next, std::move(folder)});
    }
}

bool RunFolders::passesUnlistedAnchor(const std::string& fullPath) const
{
    for (std::string path = fullPath; path != m_stack.back().path;) {
        if (m_anchors.count(path) && !listedFolder(path))
            return true;
        const std::string up = SplitFullPath(path).first;
        if (up == path)
            break;
        path = up;
    }
    return false;
}

const OpenFolder& RunFolders::Open(const std::string& fullPath)
{
    while (!m_stack.empty() && !contains(m_stack.back().path, fullPath))
        m_stack.pop_back();
    // The folder above another chosen item lies outside the selection (it
    // may be another file system's mount point): it is opened as an anchor
    // by its path, never entered from an open folder above it.
    if (!m_stack.empty() && passesUnlistedAnchor(fullPath))
        m_stack.clear();
    if (m_stack.empty())
        openAnchor(fullPath);
    descendTo(fullPath);
    return m_stack.back().folder;
}

void RunFolders::Forget(const std::string& fullPath)
{
    while (!m_stack.empty() && contains(fullPath, m_stack.back().path))
        m_stack.pop_back();
}

} // namespace tessivane
