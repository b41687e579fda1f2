#pragma once

#include "shred/list/cfiles.h"
#include "shred/system/descriptors.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace tessivane {

// The folders a run works in, held open as descriptors along the path of
// the current entry, like a walk's stack. A folder is reached from the
// nearest open folder above it, one component at a time, without following
// links and without entering another file system, and each folder that is
// on the list must still be the item that was listed. Only the folder above
// a chosen item, outside the selection, is opened by its path, links and
// all, and it must be the folder intake found there.
class RunFolders {
public:
    explicit RunFolders(const cFiles& list);

    // The open folder at a full path (as FullPath gives it). Throws WalkError.
    const OpenFolder& Open(const std::string& fullPath);
    // The folder was removed: its descriptor and those below it are closed.
    void Forget(const std::string& fullPath);

    // What the list recorded for a full path, unknown when it is not listed.
    ItemIdentity ListedIdentity(const std::string& fullPath) const;

private:
    struct Level {
        std::string path;
        OpenFolder folder;
    };
    bool listedFolder(const std::string& fullPath) const;
    void openAnchor(const std::string& fullPath);
    void descendTo(const std::string& fullPath);
    // Whether the way down from the open folders to `fullPath` enters a
    // folder above a chosen item that is not itself on the list.
    bool passesUnlistedAnchor(const std::string& fullPath) const;

    const cFiles& m_list;
    // Chosen folders whose key is not already a full path ("A/", "./A").
    std::unordered_map<std::string, ItemIdentity> m_chosenFolders;
    // The folders above chosen items, as intake resolved them.
    std::unordered_map<std::string, ItemIdentity> m_anchors;
    std::vector<Level> m_stack;
};

// The folder part and the name of a full path ("/a/b" -> "/a", "b").
std::pair<std::string, std::string> SplitFullPath(const std::string& fullPath);

} // namespace tessivane
