#pragma once

#include "shred/cfiles.h"
#include "shred/filesystemobject.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tessivane {

// Turns paths handed to the program into entries of the shred list. A folder
// is added after its whole contents (post-order), so a run meets a folder's
// entry only after everything inside it. No failure is reported: paths that
// name nothing and paths already on the list are dropped.
class Intake {
public:
    // pump is called after each file of a folder walk so that windows stay
    // responsive; it may be empty.
    Intake(const FileSystemObject& oFS, cFiles& oFiles, std::function<void()> pump = {});

    // Adds the folder's sub-folders (recursively), then its files, then itself.
    void EnumerateFolder(const std::string& sDirectory);
    // Adds one entry for the path; its folder flag is FolderExists(path).
    void AddToList(const std::string& sFile);
    // One path: a folder is walked, a file added, anything else dropped.
    void TakePath(const std::string& path);
    // The program's arguments, each one path used as it is.
    void TakeArguments(const std::vector<std::string>& arguments);
    // One command-line text: split by SplitCommandLine, then each piece taken.
    void TakeCommandLine(std::string_view text);

private:
    void walk(const Folder& folder);
    void addFolderEntry(const std::string& path);

    const FileSystemObject& fs_;
    cFiles& files_;
    std::function<void()> pump_;
};

// Splits one command-line text into paths: at every quote-blank-quote when it
// holds a double quote, else at every blank when it holds two or more colons,
// else whole; then every double quote is removed from each piece. Nothing is
// trimmed; adjacent separators give an empty piece.
std::vector<std::string> SplitCommandLine(std::string_view text);

}  // namespace tessivane
