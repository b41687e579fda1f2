#include "shred/intake.h"

#include "shred/errors.h"

#include <algorithm>
#include <utility>

namespace tessivane {

Intake::Intake(const FileSystemObject& oFS, cFiles& oFiles, std::function<void()> pump)
    : fs_(oFS), files_(oFiles), pump_(std::move(pump)) {}

void Intake::addFolderEntry(const std::string& path)
{
    if (!files_.Contains(path))
        files_.Add(path, true, true);
}

void Intake::walk(const Folder& folder)
{
    FolderContents contents;
    try {
        contents = folder.Contents();
    } catch (const std::exception&) {
        // A folder that cannot be listed contributes nothing but its own entry.
    }
    for (const Folder& sub : contents.subFolders) {
        try {
            EnumerateFolder(sub.Path());
        } catch (const std::exception&) {
        }
    }
    for (const File& file : contents.files) {
        try {
            // The listing has just told us this is not a folder, which is
            // the folder flag AddToList would ask the file system for again.
            if (!files_.Contains(file.Path()))
                files_.Add(file.Path(), true, false);
        } catch (const std::exception&) {
        }
        if (pump_)
            pump_();
    }
}

void Intake::EnumerateFolder(const std::string& sDirectory)
{
    try {
        walk(fs_.GetFolder(sDirectory));
    } catch (const std::exception&) {
    }
    try {
        // The folder's own entry keeps the path as it was given.
        addFolderEntry(sDirectory);
    } catch (const std::exception&) {
    }
}

void Intake::AddToList(const std::string& sFile)
{
    try {
        const bool isFolder = fs_.FolderExists(sFile);
        if (!files_.Contains(sFile))
            files_.Add(sFile, true, isFolder);
    } catch (const std::exception&) {
    }
}

void Intake::TakePath(const std::string& path)
{
    if (fs_.FolderExists(path))
        EnumerateFolder(path);
    else if (fs_.FileExists(path))
        AddToList(path);
}

void Intake::TakeArguments(const std::vector<std::string>& arguments)
{
    for (const std::string& a : arguments)
        TakePath(a);
}

void Intake::TakeCommandLine(std::string_view text)
{
    for (const std::string& piece : SplitCommandLine(text))
        TakePath(piece);
}

std::vector<std::string> SplitCommandLine(std::string_view text)
{
    std::string_view separator;
    if (text.find('"') != std::string_view::npos)
        separator = "\" \"";
    else if (std::count(text.begin(), text.end(), ':') >= 2)
        separator = " ";

    std::vector<std::string> pieces;
    if (separator.empty()) {
        pieces.emplace_back(text);
    } else {
        std::size_t start = 0;
        for (;;) {
            const std::size_t at = text.find(separator, start);
            if (at == std::string_view::npos) {
                pieces.emplace_back(text.substr(start));
                break;
            }
            pieces.emplace_back(text.substr(start, at - start));
            start = at + separator.size();
        }
    }
    for (std::string& p : pieces)
        p.erase(std::remove(p.begin(), p.end(), '"'), p.end());
    return pieces;
}

}  // namespace tessivane
