#include "shred/shredrun.h"

#include "shred/errors.h"

#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>

namespace tessivane {

namespace {

// Runs one guarded step; a failure is ignored, a stop passes through.
template <typename Step>
void guarded(Step&& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

std::string describe(const std::exception& e)
{
    return e.what();
}

}  // namespace

ShredRun::ShredRun(const FileSystemObject& oFS, cFiles& oFiles, ErrorLog& vErrors, ShredSurface& surface)
    : fs_(oFS), files_(oFiles), errors_(vErrors), surface_(surface)
{
    // A surface that fails to show progress must not fail the wipe itself.
    wiper_.setProgressHandler([this](int percent) { guarded([&] { surface_.FileProgress(percent); }); });
    wiper_.setChunkHandler([this] { guarded([&] { surface_.KeepResponsive(); }); });
}

std::string FolderRemainder(std::size_t files, std::size_t subFolders)
{
    std::string r;
    if (files != 0)
        r += " There are " + std::to_string(files) + " files still present in that folder.";
    if (subFolders != 0)
        r += " There are " + std::to_string(subFolders) + " subfolder still present in that folder.";
    return r;
}

void ShredRun::ClearErrorList()
{
    errors_.clear();
}

void ShredRun::AddToArray(ErrorLog& vArray, std::string vValue)
{
    vArray.push_back(std::move(vValue));
}

void ShredRun::ShredAll()
{
    const std::size_t count = files_.Count();
    const int n = static_cast<int>(count);
    guarded([&] { surface_.SetOverallMax(n); });
    for (std::size_t position = 1; position <= count; ++position) {
        const int i = static_cast<int>(position);
        guarded([&] { surface_.SetOverallValue(i); });
        guarded([&] { surface_.SetCounterCaption("File " + std::to_string(i) + " of " + std::to_string(n)); });
        guarded([&] {
            const cFile& entry = files_.Item(position);
            if (!entry.Delete())
                return;
            const std::string path = entry.File();
            if (entry.IsFolder())
                ShredFolder(path);
            else if (fs_.FileExists(path))
                ShredFile(path);
            // A file already gone (shredded within its folder, or removed
            // by someone else) is passed over without a line.
        });
    }
}

void ShredRun::ShredFile(const std::string& path)
{
    std::optional<std::string> lastError;
    auto step = [&lastError](auto&& body) {
        try {
            body();
        } catch (const std::exception& e) {
            lastError = describe(e);
        }
    };
    step([&] { surface_.SetCurrentItem(kCurrentItemPrefix + path); });
    // A file whose attributes cannot be cleared is still handed to the wiper.
    step([&] { fs_.GetFile(path).setAttributes(0); });
    step([&] { wiper_.WipeFile(path, surface_.PassCount()); });
    if (lastError)
        AddToArray(errors_, "Error attempting to delete file '" + path + "'.|" + *lastError);
}

void ShredRun::ShredFolder(const std::string& path)
{
    std::optional<Folder> folder;
    std::optional<FileSystemError> notObtained;
    try {
        folder.emplace(fs_.GetFolder(path));
    } catch (const FileSystemError& e) {
        notObtained = e;
    }
    try {
        if (!folder)
            throw *notObtained;
        // Every sub-folder is entered, checked or not.
        for (const Folder& sub : folder->SubFolders())
            ShredFolder(sub.Path());
        for (const File& file : folder->Files()) {
            // A file that is not on the list (made after the list was built)
            // fails the lookup, which ends this folder's walk.
            const cFile& entry = files_.Item(file.Path());
            if (entry.Delete()) {
                file.setAttributes(0);
                ShredFile(file.Path());
            }
        }
        const FolderContents left = folder->Contents();
        // A folder still holding unchecked or surviving items merely stays.
        if (left.files.empty() && left.subFolders.empty())
            RemoveFolderTree(*folder);
    } catch (const std::exception& e) {
        // Without a folder object, or when its contents cannot be counted,
        // the failure passes to the caller and no line is written here.
        if (!folder)
            throw;
        const FolderContents left = folder->Contents();
        AddToArray(errors_, "Error attempting to delete folder '" + folder->Path() + "'." +
                                FolderRemainder(left.files.size(), left.subFolders.size()) + "|" + describe(e));
    }
}

void ShredRun::RemoveFolderTree(const Folder& folder)
{
    guarded([&] {
        for (const Folder& sub : folder.SubFolders())
            RemoveFolderTree(sub);
    });
    guarded([&] { folder.setAttributes(0); });
    // rmdir fails on a folder that still holds anything; that is ignored.
    ::rmdir(folder.Path().c_str());
}

}  // namespace tessivane
