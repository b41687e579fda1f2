#include "shred/shredrun.h"
#include "shred/storage.h"

#include "shred/errors.h"

#include <fcntl.h>
#include <sys/stat.h>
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

std::string describe(const std::exception& e) { return e.what(); }

} // namespace

ShredRun::ShredRun(const FileSystemObject& /*oFS*/, cFiles& oFiles, ErrorLog& vErrors, ShredSurface& surface)
    : m_files(oFiles), m_errors(vErrors), m_surface(surface)
{
    // A surface that fails to show progress must not fail the wipe itself.
    m_wiper.setProgressHandler([this](int percent) { guarded([&] { m_surface.FileProgress(percent); }); });
    m_wiper.setChunkHandler([this] { guarded([&] { m_surface.KeepResponsive(); }); });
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

void ShredRun::ClearErrorList() { m_errors.clear(); }

void ShredRun::AddToArray(ErrorLog& vArray, std::string vValue) { vArray.push_back(std::move(vValue)); }

void ShredRun::ShredAll()
{
    const std::size_t count = m_files.Count();
    RunFolders folders(m_files);
    m_folders = &folders;
    // Work ahead: a second walk of its own, so the run's stays where it is.
    std::optional<RunFolders> aheadFolders;
    std::optional<WorkAhead> ahead;
    if (m_jobs > 1) {
        aheadFolders.emplace(m_files);
        ahead.emplace(m_jobs);
        m_aheadFolders = &*aheadFolders;
        m_ahead = &*ahead;
    }
    m_scanned = 0;
    struct Detach {
        ShredRun* run;
        ~Detach()
        {
            run->m_folders = nullptr;
            run->m_ahead = nullptr;
            run->m_aheadFolders = nullptr;
        }
    } detach{this};

    m_partlyAhead.clear();
    try {
        runLoop(count);
    } catch (const StopRequested&) {
        // The workers stop between two chunks; say which files they left.
        if (m_ahead)
            m_partlyAhead = m_ahead->stop();
        throw;
    }
}

void ShredRun::runLoop(std::size_t count)
{
    const int n = static_cast<int>(count);
    guarded([&] { m_surface.SetOverallMax(n); });
    for (std::size_t position = 1; position <= count; ++position) {
        const int i = static_cast<int>(position);
        guarded([&] { m_surface.SetOverallValue(i); });
        guarded([&] { m_surface.SetCounterCaption("File " + std::to_string(i) + " of " + std::to_string(n)); });
        if (m_ahead)
            workAhead(position);
        guarded([&] {
            const cFile& entry = m_files.Item(position);
            if (!entry.Delete())
                return;
            const std::string path = entry.File();
            if (entry.IsFolder()) {
                // The walk must find the folder as a one-at-a-time run would.
                if (m_ahead)
                    m_ahead->waitInside(FullPath(path), [this](int p) { tick(p); });
                ShredFolder(path);
            } else if (const auto job = m_ahead ? m_ahead->take(position) : nullptr) {
                takeResult(path, *job);
            } else if (!gone(path)) {
                ShredFile(path);
            }
            // A file already gone (shredded within its folder, or removed
            // by someone else) is passed over without a line.
        });
    }
}

void ShredRun::tick(int percent)
{
    // Like the wiper's own callbacks: a failing surface does not fail the
    // wipe, a stop passes through.
    if (percent >= 0)
        guarded([&] { m_surface.FileProgress(percent); });
    else
        guarded([&] { m_surface.KeepResponsive(); });
}

void ShredRun::workAhead(std::size_t position)
{
    // A window of the list ahead of the run, as many jobs pending as there
    // are workers and again as many queued.
    constexpr std::size_t kWindowPerWorker = 16;
    const auto workers = static_cast<std::size_t>(m_ahead->workers());
    const std::size_t last = std::min(m_files.Count(), position + workers * kWindowPerWorker);
    if (m_scanned < position)
        m_scanned = position;
    while (m_scanned < last && m_ahead->pending() < 2 * workers) {
        const std::size_t j = ++m_scanned;
        try {
            const cFile& entry = m_files.Item(j);
            if (!entry.Delete() || entry.IsFolder())
                continue;
            const auto [folder, name] = SplitFullPath(FullPath(entry.File()));
            const OpenFolder& open = m_aheadFolders->Open(folder);
            // In memory there is no device whose flushes the workers could
            // overlap: they would only contend for the folder and the CPU.
            if (InMemoryFileSystem(open.fd.get(), open.st.st_dev))
                continue;
            struct stat st {};
            // Big files, and anything that is not plainly a small file of the
            // list, wait for their own turn.
            if (::fstatat(open.fd.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
                static_cast<std::uint64_t>(st.st_size) > WorkAhead::kLargestFileAhead)
                continue;
            auto job = std::make_shared<WorkAhead::Job>();
            job->path = entry.File();
            job->name = name;
            job->folder.fd = Fd(::fcntl(open.fd.get(), F_DUPFD_CLOEXEC, 0));
            job->folder.st = open.st;
            if (!job->folder.fd)
                continue;
            job->identity = entry.Identity();
            job->passes = m_surface.PassCount();
            m_ahead->submit(j, std::move(job));
        } catch (const std::exception&) {
            // Left for its own turn, where a failure is reported.
        }
    }
}

void ShredRun::takeResult(const std::string& path, WorkAhead::Job& job)
{
    std::optional<std::string> lastError;
    try {
        m_surface.SetCurrentItem(kCurrentItemPrefix + path);
    } catch (const std::exception& e) {
        lastError = describe(e);
    }
    m_ahead->wait(job, [this](int p) { tick(p); });
    if (job.gone && !lastError)
        return;
    if (job.error)
        lastError = job.error;
    if (lastError)
        AddToArray(m_errors, "Error attempting to delete file '" + path + "'.|" + *lastError);
    if (job.check.warning())
        AddToArray(m_errors, WarningLine(path, job.check.reason));
}

RunFolders& ShredRun::folders()
{
    if (!m_folders) {
        // Called outside ShredAll: a walk of its own for this call.
        m_ownFolders = std::make_unique<RunFolders>(m_files);
        m_folders = m_ownFolders.get();
    }
    return *m_folders;
}

bool ShredRun::gone(const std::string& path)
{
    const auto [folder, name] = SplitFullPath(FullPath(path));
    try {
        const OpenFolder& open = folders().Open(folder);
        struct stat st {};
        return ::fstatat(open.fd.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
    } catch (const WalkError& e) {
        // Its folder is gone with it; anything else is for ShredFile to report.
        return e.kind() == WalkError::Kind::Gone;
    }
}

ItemIdentity ShredRun::listedIdentity(const std::string& path) const
{
    try {
        return m_files.Item(path).Identity();
    } catch (const std::exception&) {
        return {};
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
    step([&] { m_surface.SetCurrentItem(kCurrentItemPrefix + path); });
    // The wiper makes an owned read-only file writable itself, once it has
    // checked that the file is the one that was listed.
    OverwriteCheck check;
    step([&] {
        const auto [folder, name] = SplitFullPath(FullPath(path));
        const OpenFolder& open = folders().Open(folder);
        check = m_wiper.WipeAt(open, name, listedIdentity(path), m_surface.PassCount());
    });
    if (lastError)
        AddToArray(m_errors, "Error attempting to delete file '" + path + "'.|" + *lastError);
    // Shredded, but the passes may not have reached the old blocks.
    if (check.warning())
        AddToArray(m_errors, WarningLine(path, check.reason));
}

void ShredRun::logFolder(const std::string& path, const std::string& remainder, const std::string& description)
{
    AddToArray(m_errors, "Error attempting to delete folder '" + path + "'." + remainder + "|" + description);
}

void ShredRun::ShredFolder(const std::string& path)
{
    const std::string full = FullPath(path);
    try {
        folders().Open(full);
    } catch (const WalkError& e) {
        // A folder gone at its turn passes the failure to the caller (no line
        // here); one that is there but cannot be entered is reported.
        if (e.kind() == WalkError::Kind::Gone)
            throw;
        logFolder(full, "", e.description());
        return;
    }
    try {
        const std::vector<ListedItem> items = ListFolder(folders().Open(full));
        // Every sub-folder is entered, checked or not.
        for (const ListedItem& item : items)
            if (item.folder)
                ShredFolder(ChildPath(full, item.name));
        for (const ListedItem& item : items) {
            if (item.folder)
                continue;
            // A file that is not on the list (made after the list was built)
            // fails the lookup, which ends this folder's walk.
            const std::string file = ChildPath(full, item.name);
            if (m_files.Item(file).Delete())
                ShredFile(file);
        }
        const std::vector<ListedItem> left = ListFolder(folders().Open(full));
        // A folder still holding unchecked or surviving items merely stays.
        if (left.empty())
            RemoveFolderTree(Folder(full));
    } catch (const std::exception& e) {
        std::size_t files = 0;
        std::size_t subFolders = 0;
        try {
            for (const ListedItem& item : ListFolder(folders().Open(full)))
                ++(item.folder ? subFolders : files);
        } catch (const WalkError& counting) {
            // Gone meanwhile: the failure passes to the caller, no line.
            if (counting.kind() == WalkError::Kind::Gone)
                throw;
            // Still there but cannot be counted: the line says why it stays.
        }
        logFolder(full, FolderRemainder(files, subFolders), describe(e));
    }
}

void ShredRun::RemoveFolderTree(const Folder& folder)
{
    const std::string full = FullPath(folder.Path());
    guarded([&] {
        for (const ListedItem& item : ListFolder(folders().Open(full)))
            if (item.folder)
                RemoveFolderTree(Folder(ChildPath(full, item.name)));
    });
    const auto [above, name] = SplitFullPath(full);
    // The folder's own descriptor says what it is; the name is checked
    // against it right before the removal.
    const ItemIdentity identity = IdentityOf(folders().Open(full).st);
    const OpenFolder& parent = folders().Open(above);
    struct stat now {};
    if (::fstatat(parent.fd.get(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0)
        throw WalkError::FromErrno(errno);
    if (IdentityOf(now) != identity)
        throw WalkError(WalkError::Kind::Replaced, kReplacedDescription);
    if (::unlinkat(parent.fd.get(), name.c_str(), AT_REMOVEDIR) != 0)
        throw FileSystemError("cannot remove the folder: " + SystemMessage(errno));
    folders().Forget(full);
}

} // namespace tessivane
