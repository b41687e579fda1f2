#include "shred/run/shredrun.h"
#include "shred/system/i18n.h"
#include "shred/system/paths.h"
#include "shred/storage/storage.h"

#include "shred/system/errors.h"
#include "shred/system/escaping.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <thread>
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

// The process (or the system) has no descriptor left: the file could not
// even be opened, nothing about it changed, and it is tried again once
// others are given back.
bool outOfDescriptors(int errnum, const std::string& step, bool partly)
{
    return (errnum == EMFILE || errnum == ENFILE) && step == "cannot open for writing" && !partly;
}

// Tries at the run's own turn while descriptors are short, and the pause
// before each, growing: other programs may be holding them.
constexpr int kDescriptorTries = 20;
constexpr auto kDescriptorPause = std::chrono::milliseconds(10);

// A folder whose contents could not be read when the list was made: what
// the run finds in it was never chosen, and the listing's error says why.
std::string NotListedDescription(const std::string& systemMessage)
{
    return _("its contents could not be read when the list was made (") + systemMessage +
           _("); what it holds was never listed, and it was left alone with the folder");
}

// Names as a line gives them: 'a', 'b'.
std::string quotedNames(const std::vector<std::string>& names)
{
    std::string quoted;
    for (const std::string& name : names)
        quoted += (quoted.empty() ? "'" : ", '") + EscapeControlCharacters(name) + "'";
    return quoted;
}

// A folder kept for the run's own files left under their hiding names.
std::string HoldsHiddenDescription(const std::vector<std::string>& names)
{
    return P_("it still holds the chosen file that could not be removed, now named ",
              "it still holds the chosen files that could not be removed, now named ", names.size()) +
           quotedNames(names) + _("; the folder was left");
}

// The entries made to overwrite removed names that stayed, for the warning.
std::string LeftScrubEntries(const std::vector<std::string>& names)
{
    if (names.empty())
        return {};
    return names.size() == 1
               ? _("; the empty file ") + quotedNames(names) + _(" made to overwrite them could not be removed and is still there")
               : _("; the empty files ") + quotedNames(names) + _(" made to overwrite them could not be removed and are still there");
}

} // namespace

ShredRun::ShredRun(cFiles& list, RunEvents& events) : m_files(list), m_events(events)
{
    m_wiper.setProgressHandler([this](int percent) { tick(percent); });
    m_wiper.setChunkHandler([this] { checkpoint(); });
}

void ShredRun::SetPaused(bool paused)
{
    {
        const std::lock_guard lock(m_pauseMutex);
        m_paused = paused;
        if (m_ahead)
            m_ahead->setPaused(paused);
    }
    m_resume.notify_all();
}

void ShredRun::checkpoint()
{
    {
        std::unique_lock lock(m_pauseMutex);
        // A stop requested while paused ends the wait as well.
        m_resume.wait(lock, m_stop, [this] { return !m_paused; });
    }
    if (m_stop.stop_requested())
        throw StopRequested{};
}

int ShredRun::passes() { return m_passCount ? m_passCount() : kDefaultPasses; }

ChosenNames CountChosenNames(const cFiles& list)
{
    // Sorted identities find the files with several names without a table
    // of every file: 16 bytes an entry for a moment, none kept.
    std::vector<ItemIdentity> ids;
    for (const cFile& entry : list)
        if (entry.Delete() && !entry.IsFolder() && entry.Identity().known())
            ids.push_back(entry.Identity());
    const auto before = [](const ItemIdentity& a, const ItemIdentity& b) {
        return a.device != b.device ? a.device < b.device : a.inode < b.inode;
    };
    std::sort(ids.begin(), ids.end(), before);
    ChosenNames names;
    for (std::size_t i = 0; i < ids.size();) {
        std::size_t j = i + 1;
        while (j < ids.size() && ids[j] == ids[i])
            ++j;
        if (j - i > 1)
            names.emplace(ids[i], j - i);
        i = j;
    }
    return names;
}

void ShredRun::countNames()
{
    // Hard links: a file may be overwritten when every name it has is among
    // the checked entries.
    m_names = CountChosenNames(m_files);
    m_linkedNames.clear();
    for (const cFile& entry : m_files)
        if (entry.Delete() && !entry.IsFolder() && entry.Identity().known() && m_names.count(entry.Identity()))
            m_linkedNames[entry.Identity()].push_back(entry.File());
}

std::uint64_t ShredRun::chosenNamesLeadingTo(ItemIdentity identity)
{
    const auto it = m_linkedNames.find(identity);
    if (it == m_linkedNames.end())
        return namesChosen(identity);
    if (!m_namesWalk)
        m_namesWalk = std::make_unique<RunFolders>(m_files);
    std::uint64_t leading = 0;
    // A name that cannot be looked at is not taken for one that leads
    // elsewhere: the wipe fails with the system's error instead.
    for (const std::string& path : it->second) {
        const auto [folder, name] = SplitFullPath(FullPath(path));
        try {
            const OpenFolder& open = m_namesWalk->Open(folder);
            struct stat st {};
            if (::fstatat(open.fd.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
                if (IdentityOf(st) == identity)
                    ++leading;
            } else if (errno != ENOENT) {
                const int err = errno;
                throw WipeError(_("cannot examine its chosen name '") + EscapeControlCharacters(path) +
                                    "': " + SystemMessage(err),
                                err);
            }
        } catch (const WalkError& e) {
            // Its folder is gone or replaced: the name no longer leads there.
            if (e.kind() == WalkError::Kind::Failed)
                throw WipeError(_("cannot examine its chosen name '") + EscapeControlCharacters(path) +
                                    "': " + e.description(),
                                e.errnum());
        }
    }
    return leading;
}

std::uint64_t ShredRun::namesChosen(ItemIdentity identity) const
{
    const auto it = m_names.find(identity);
    return it == m_names.end() ? 1 : it->second;
}

RunSummary ShredRun::ShredAll(std::stop_token stop)
{
    const std::size_t count = m_files.Count();
    m_stop = std::move(stop);
    RunFolders folders(m_files);
    m_folders = &folders;
    // Work ahead: a second walk of its own, so the run's stays where it is.
    std::optional<RunFolders> aheadFolders;
    // The workers' removals, made durable a folder's batch at a time; it
    // outlives the workers, who number their removals in it.
    FolderFlushes flushes;
    std::optional<WorkAhead> ahead;
    // Within the process's limits on descriptors and memory.
    if (const int workers = WorkAhead::WorkersWithinLimits(m_jobs); m_jobs > 1 && workers >= 1)
        ahead.emplace(workers, &flushes);
    if (ahead && ahead->workers() == 0)
        ahead.reset(); // no thread could be made: each file at its turn
    if (ahead) {
        aheadFolders.emplace(m_files);
        m_aheadFolders = &*aheadFolders;
        m_flushes = &flushes;
        const std::lock_guard lock(m_pauseMutex);
        m_ahead = &*ahead;
        m_ahead->setPaused(m_paused);
    }
    m_scanned = 0;
    struct Detach {
        ShredRun* run;
        ~Detach()
        {
            run->m_folders = nullptr;
            run->m_aheadFolders = nullptr;
            run->m_flushes = nullptr;
            run->m_aheadFolder.reset();
            const std::lock_guard lock(run->m_pauseMutex);
            run->m_ahead = nullptr;
        }
    } detach{this};

    m_log.clear();
    m_partly.clear();
    m_wiping.clear();
    m_tally = {};
    m_destroyed.clear();
    m_failed.clear();
    m_linkFailed.clear();
    countNames();
    bool wasStopped = false;
    m_freedNames = {};
    m_namesWalk.reset();
    m_fileSystems.clear();
    m_traces.clear();
    try {
        runLoop(count);
        scrubKeptFolders();
        lookAtFileSystems();
    } catch (const StopRequested&) {
        stopped();
        wasStopped = true;
    }
    const RunSummary done = summary(wasStopped);
    m_events.Finished(done);
    return done;
}

RunSummary ShredRun::summary(bool stopped) const
{
    RunSummary s;
    s.shredded = m_tally;
    s.failed = CountItems(m_log, Severity::Failure);
    s.warnings = CountItems(m_log, Severity::Warning);
    s.outcome = OutcomeOf(m_log);
    s.stopped = stopped;
    s.partlyOverwritten = m_partly;
    s.fileSystems = m_traces;
    return s;
}

void ShredRun::stopped()
{
    // The run's own file: stopped inside its wipe, after its first write.
    if (!m_wiping.empty() && m_wiper.LeftPartlyOverwritten())
        m_partly.push_back(m_wiping);
    if (!m_ahead)
        return;
    // The workers stop between two chunks; what they finished still counts,
    // and its entry's turn is told as ended, in list order: destroyed.
    auto jobs = m_ahead->stop();
    std::sort(jobs.begin(), jobs.end(), [](const auto& a, const auto& b) { return a->position < b->position; });
    for (const auto& job : jobs) {
        if (job->partly) {
            m_partly.push_back(job->path);
        } else if (job->done && !job->error && !job->gone) {
            makeDurable(*job);
            fileDone(job->identity, Turn::Own);
            EntryResult result = fileResult(job->notDurable, job->check);
            result.type = m_files.Item(job->position).Type();
            if (!job->notDurable.empty())
                logNotDurable(job->path, job->notDurable);
            if (job->check.warning())
                logWarning(job->path, job->check);
            m_events.ItemEnded(job->position, m_files.Item(job->position), result);
        }
    }
}

void ShredRun::runLoop(std::size_t count)
{
    m_events.Started(count);
    for (std::size_t position = 1; position <= count; ++position) {
        // Told before the stop is looked at: a view knows that the entry
        // before this one had its whole turn.
        m_events.Item(position, m_files.Item(position));
        checkpoint();
        if (m_ahead)
            workAhead(position);
        const cFile& entry = m_files.Item(position);
        // A turn cut short by a failure nobody foresaw leaves the item.
        EntryResult result{entry.Delete() ? EntryOutcome::Kept : EntryOutcome::Unchecked};
        guarded([&] { result = turnOf(position, entry); });
        result.type = entry.Type();
        m_events.ItemEnded(position, entry, result);
    }
}

EntryResult ShredRun::turnOf(std::size_t position, const cFile& entry)
{
    if (!entry.Delete())
        return {EntryOutcome::Unchecked};
    const std::string& path = entry.File();
    if (entry.IsFolder()) {
        // The walk must find the folder as a one-at-a-time run would.
        if (m_ahead)
            m_ahead->waitInside(FullPath(path), m_stop, [this](int p) { tick(p); });
        try {
            return shredFolder(path);
        } catch (const WalkError& e) {
            if (e.kind() != WalkError::Kind::Gone)
                throw;
            // Removed already by this run (inside a folder removed earlier).
            if (m_destroyed.count(entry.Identity()))
                return {EntryOutcome::Shredded};
            logGone(path, true, entry.Identity());
            return {EntryOutcome::Failed};
        }
    }
    if (const auto job = m_ahead ? m_ahead->take(position) : nullptr)
        return takeResult(entry, *job);
    return shredFile(path, Turn::Own);
}

EntryResult ShredRun::fileResult(const std::string& notDurable, const std::optional<OverwriteCheck>& check)
{
    EntryResult result;
    result.check = check;
    const bool warned = !notDurable.empty() || (check && check->warning());
    result.outcome = warned ? EntryOutcome::Warned : EntryOutcome::Shredded;
    return result;
}

void ShredRun::tick(int percent)
{
    // A per cent is shown; either way the stop and the pause are looked at.
    if (percent >= 0)
        m_events.Progress(percent);
    // A file at 100 is gone: a stop asked for now takes effect once its
    // turn has ended, so that it is counted as destroyed.
    if (percent < 100)
        checkpoint();
}

void ShredRun::workAhead(std::size_t position)
{
    // A window of the list ahead of the run, no more bytes than the budget
    // and no more jobs than kJobsAhead: many tiny files and a few medium ones
    // are in flight together, and one flush of a folder covers the removals
    // of as many of its files as the workers got through meanwhile.
    // Topped up in bursts: the workers then take one job after another
    // without a wake-up for each.
    if (m_scanned > position && m_ahead->pending() > WorkAhead::kJobsAhead / 2)
        return;
    const std::size_t last = std::min(m_files.Count(), position + WorkAhead::kJobsAhead);
    if (m_scanned < position)
        m_scanned = position;
    while (m_scanned < last && m_ahead->pending() < WorkAhead::kJobsAhead) {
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
            // The look is handed to the worker as its wiper's first one.
            ItemStat looked;
            const struct stat& st = looked.st;
            // Big files, and anything that is not plainly a small file of the
            // list, wait for their own turn.
            // A file with several names waits too: its names are removed one
            // at a time, at their turns, after a single wipe.
            if (StatItem(open, name, looked) != 0 || looked.mountedHere || !S_ISREG(st.st_mode) ||
                st.st_nlink != 1 || static_cast<std::uint64_t>(st.st_size) > WorkAhead::kLargestFileAhead)
                continue;
            const auto size = static_cast<std::uint64_t>(st.st_size);
            if (m_ahead->bytesPending() + size > WorkAhead::kBytesInFlight && m_ahead->pending() != 0) {
                // Over the budget: this one is looked at again next time.
                --m_scanned;
                break;
            }
            auto shared = aheadFolder(open);
            if (!shared) {
                // As many folders held as the workers may: looked at again next time.
                --m_scanned;
                break;
            }
            auto job = std::make_shared<WorkAhead::Job>();
            job->path = entry.File();
            job->name = name;
            job->folder = std::move(shared);
            job->identity = entry.Identity();
            job->passes = passes();
            job->size = size;
            job->looked = looked;
            m_ahead->submit(j, std::move(job));
        } catch (const std::exception&) {
            // Left for its own turn, where a failure is reported.
        }
    }
}

std::shared_ptr<const OpenFolder> ShredRun::aheadFolder(const OpenFolder& open)
{
    if (m_aheadFolder && IdentityOf(m_aheadFolder->st) == IdentityOf(open.st))
        return m_aheadFolder;
    // Each held folder is a descriptor: as many as two jobs per worker had
    // when each job held its own.
    if (m_aheadFoldersHeld->load() >= 2 * m_ahead->mostWorkers())
        return nullptr;
    auto copy = std::make_unique<OpenFolder>();
    copy->fd = Fd(::fcntl(open.fd.get(), F_DUPFD_CLOEXEC, 0));
    copy->st = open.st;
    if (!copy->fd)
        return nullptr;
    m_aheadFoldersHeld->fetch_add(1);
    // The last job of the folder may end on a worker's thread.
    m_aheadFolder = std::shared_ptr<const OpenFolder>(copy.release(), [held = m_aheadFoldersHeld](const OpenFolder* f) {
        held->fetch_sub(1);
        delete f;
    });
    return m_aheadFolder;
}

EntryResult ShredRun::takeResult(const cFile& entry, WorkAhead::Job& job)
{
    const std::string& path = entry.File();
    m_events.Current(path);
    checkpoint();
    m_ahead->wait(job, m_stop, [this](int p) { tick(p); });
    m_ahead->release();
    makeDurable(job);
    const std::string folder = SplitFullPath(FullPath(path)).first;
    m_freedNames.Add(folder, IdentityOf(job.folder->st), job.freedNames);
    if (!job.freedNames.empty() && !m_fileSystems.count(static_cast<std::uint64_t>(job.folder->st.st_dev)))
        guarded([&] { touched(folders().Open(folder)); });
    if (job.error && outOfDescriptors(job.errnum, job.step, job.partly)) {
        // The worker could not open it: the file's own turn does.
        return shredFile(path, Turn::Own);
    }
    EntryResult result;
    if (job.error) {
        result = failedResult(fileFailed(path, entry.Identity(), *job.error, job.errnum, job.step, job.passesMissing,
                                         job.remainsAs));
    } else if (job.gone) {
        logGone(path, false, entry.Identity());
        return {EntryOutcome::Failed};
    } else {
        fileDone(entry.Identity(), Turn::Own);
        result = fileResult(job.notDurable, job.check);
        if (!job.notDurable.empty())
            logNotDurable(path, job.notDurable);
    }
    if (job.check.warning())
        logWarning(path, job.check);
    return result;
}

void ShredRun::makeDurable(WorkAhead::Job& job)
{
    if (job.removal == 0)
        return;
    // One flush of the folder covers the removals of its batch: every file
    // of it removed before the flush began.
    std::string why = m_flushes->Durable(job.folder->fd.get(), IdentityOf(job.folder->st), job.removal);
    job.removal = 0;
    if (job.notDurable.empty())
        job.notDurable = std::move(why);
}

void ShredRun::fileDone(ItemIdentity identity, Turn turn)
{
    ++m_tally.files;
    // Remembered only where it is asked again: another chosen name of the
    // file, or the file's own turn still to come after a folder's walk
    // took it. A million files of one name each cost nothing here.
    if (identity.known() && (turn == Turn::Walk || m_linkedNames.count(identity)))
        m_destroyed.insert(identity);
}

void ShredRun::log(FailureRecord record)
{
    m_log.push_back(std::move(record));
    m_events.Failure(m_log.back());
}

FailureRecord ShredRun::fileRecord(const std::string& path, const std::string& description, int errnum,
                                  const std::string& step)
{
    FailureRecord r;
    r.path = path;
    r.reason = description;
    r.step = step;
    r.errnum = errnum;
    r.cause = FindCause(path, errnum);
    return r;
}

void ShredRun::logFile(const std::string& path, const std::string& description, int errnum, const std::string& step)
{
    log(fileRecord(path, description, errnum, step));
}

void ShredRun::logFolder(const std::string& path, std::size_t files, std::size_t subFolders,
                         const std::string& description, int errnum)
{
    FailureRecord r;
    r.kind = ItemKind::Folder;
    r.path = path;
    r.reason = description;
    r.errnum = errnum;
    r.cause = FindCause(path, errnum);
    r.filesLeft = files;
    r.foldersLeft = subFolders;
    log(std::move(r));
}

void ShredRun::logWarning(const std::string& path, const OverwriteCheck& check)
{
    FailureRecord r;
    r.severity = Severity::Warning;
    r.path = path;
    r.reason = check.reason;
    r.nameOnly = check.result == OverwriteCheck::Result::NameOnly;
    log(std::move(r));
}

void ShredRun::logNotDurable(const std::string& path, const std::string& why)
{
    FailureRecord r;
    r.severity = Severity::Warning;
    r.path = path;
    r.reason = why;
    r.removalNotDurable = true;
    log(std::move(r));
}

const FailureRecord& ShredRun::fileFailed(const std::string& path, ItemIdentity identity,
                                         const std::string& description, int errnum, const std::string& step,
                                         bool partly, const std::string& remainsAs)
{
    // A failure between passes leaves the file as a stop does.
    FailureRecord r = fileRecord(path, partly ? description + kPartlyOverwrittenNote : description, errnum, step);
    r.partlyOverwritten = partly;
    if (!remainsAs.empty())
        r.remainsAs = ChildPath(SplitFullPath(FullPath(path)).first, remainsAs);
    log(std::move(r));
    if (identity.known())
        m_failed.insert(identity);
    return m_log.back();
}

EntryResult ShredRun::failedResult(const FailureRecord& record)
{
    EntryResult result{EntryOutcome::Failed};
    result.remainsAs = record.remainsAs;
    return result;
}

void ShredRun::logGone(const std::string& path, bool folder, ItemIdentity identity)
{
    if (folder)
        logFolder(path, 0, 0, kGoneDescription, 0);
    else
        logFile(path, kGoneDescription, 0);
    if (identity.known())
        m_failed.insert(identity);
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

const cFile::ListingFailure* ShredRun::listingFailure(const std::string& path) const
{
    try {
        return m_files.Item(path).NotListed();
    } catch (const std::exception&) {
        return nullptr;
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

EntryResult ShredRun::shredFile(const std::string& path, Turn turn)
{
    std::optional<std::string> lastError;
    int errnum = 0;
    std::string failedStep;
    std::string remainsAs;
    auto step = [&](auto&& body) {
        try {
            body();
        } catch (const WipeError& e) {
            lastError = e.description();
            errnum = e.errnum();
            failedStep = e.step();
            remainsAs = e.remainsAs();
        } catch (const Error& e) {
            lastError = e.description();
            errnum = e.errnum();
        } catch (const std::exception& e) {
            lastError = describe(e);
        }
    };
    m_events.Current(path);
    checkpoint();
    const ItemIdentity identity = listedIdentity(path);
    // Another chosen name of the file failed: wiping it through this one
    // would leave that name's line untrue.
    if (const auto failed = m_linkFailed.find(identity); identity.known() && failed != m_linkFailed.end()) {
        const LinkFailure& other = failed->second;
        std::string why = _("not shredded: its other chosen name '") + EscapeControlCharacters(other.path) +
                          _("' could not be shredded");
        if (!other.changed)
            why += _("; the file was left as it was");
        else if (!other.passesMissing)
            why += _("; the file's content was overwritten, but its name remains");
        fileFailed(path, identity, why, 0, {}, other.changed && other.passesMissing);
        return {EntryOutcome::Failed};
    }
    // The wiper makes an owned read-only file writable itself, once it has
    // checked that the file is the one that was listed.
    std::optional<OverwriteCheck> check;
    bool gone = false;
    for (int attempt = 1;; ++attempt) {
        lastError.reset();
        step([&] {
            const auto [folder, name] = SplitFullPath(FullPath(path));
            ItemIdentity folderIdentity;
            // Names the wiper removed are recorded even when a later step failed.
            struct RecordFreed {
                ShredRun& run;
                const std::string& folder;
                const ItemIdentity& identity;
                ~RecordFreed()
                {
                    if (identity.known())
                        run.m_freedNames.Add(folder, identity, run.m_wiper.FreedNameLengths());
                }
            } recordFreed{*this, folder, folderIdentity};
            try {
                const OpenFolder& open = folders().Open(folder);
                m_wiping = path;
                folderIdentity = IdentityOf(open.st);
                touched(open);
                if (identity.known() && m_destroyed.count(identity)) {
                    // Another name of a file this run has overwritten: only the name is left.
                    m_wiper.RemoveName(open, name, identity);
                } else {
                    const std::uint64_t chosen = namesChosen(identity);
                    if (chosen > 1)
                        m_wiper.setNamesCheck([this, identity] { return chosenNamesLeadingTo(identity); });
                    struct Unset {
                        EDCrypt& wiper;
                        ~Unset() { wiper.setNamesCheck({}); }
                    } unset{m_wiper};
                    check = m_wiper.WipeAt(open, name, identity, passes(), chosen);
                }
            } catch (const WalkError& e) {
                // Its folder is gone with it.
                if (e.kind() != WalkError::Kind::Gone)
                    throw;
                gone = true;
            } catch (const WipeError& e) {
                if (!NothingThere(e))
                    throw;
                gone = true;
            }
        });
        if (!lastError || attempt == kDescriptorTries ||
            !outOfDescriptors(errnum, failedStep, m_wiper.LeftPartlyOverwritten()))
            break;
        // The workers give theirs back as they finish.
        if (m_ahead)
            m_ahead->waitInside("/", m_stop, [this](int p) { tick(p); });
        std::this_thread::sleep_for(kDescriptorPause * attempt);
    }
    // A stop passes through the step and leaves m_wiping set for stopped().
    m_wiping.clear();
    if (gone) {
        // Not at that path any more is not destroyed, unless this run did it.
        if (identity.known() && m_destroyed.count(identity))
            return {EntryOutcome::Shredded};
        logGone(path, false, identity);
        return {EntryOutcome::Failed};
    }
    if (lastError) {
        if (identity.known() && m_linkedNames.count(identity))
            m_linkFailed.try_emplace(identity, LinkFailure{path, m_wiper.LeftPartlyOverwritten(),
                                                           m_wiper.LeftWithPassesMissing()});
        return failedResult(
            fileFailed(path, identity, *lastError, errnum, failedStep, m_wiper.LeftWithPassesMissing(), remainsAs));
    }
    fileDone(identity, turn);
    const std::string notDurable = m_wiper.RemovalNotDurable();
    if (!notDurable.empty())
        logNotDurable(path, notDurable);
    // Shredded, but the passes may not have reached the old blocks.
    if (check && check->warning())
        logWarning(path, *check);
    // Without a check: another name of a file overwritten already.
    return fileResult(notDurable, check);
}

const cFile* ShredRun::listedEntry(const OpenFolder& folder, const std::string& full, const ListedItem& item) const
{
    // Items found in a walk are keyed by their full path; items named
    // directly are found by their place, however their path was written.
    const cFile* entry = nullptr;
    try {
        entry = &m_files.Item(ChildPath(full, item.name));
    } catch (const std::exception&) {
        entry = m_files.ItemAt(IdentityOf(folder.st), item.name);
    }
    if (!entry)
        return nullptr;
    // Moved in under a listed name: not what was listed.
    if (entry->Identity().known() && entry->Identity() != item.identity)
        return nullptr;
    return entry;
}

EntryResult ShredRun::shredFolder(const std::string& path)
{
    const std::string full = FullPath(path);
    try {
        folders().Open(full);
    } catch (const WalkError& e) {
        // A folder gone at its turn passes the failure to the caller (no line
        // here); one that is there but cannot be entered is reported.
        if (e.kind() == WalkError::Kind::Gone)
            throw;
        logFolder(full, 0, 0, e.description(), e.errnum());
        // One line: the walks of the folders above do not try it again.
        if (const ItemIdentity listed = listedIdentity(full); listed.known())
            m_failed.insert(listed);
        return {EntryOutcome::Failed};
    }
    // A folder still holding unchecked items, or items that failed with a
    // line of their own, merely stays.
    EntryResult result{EntryOutcome::Kept};
    try {
        const OpenFolder& open = folders().Open(full);
        const std::vector<ListedItem> items = ListFolder(open);
        const ItemIdentity self = IdentityOf(open.st);
        std::size_t newcomers = 0;
        // This run's own files that failed after their hiding rename: under
        // a name the list does not have, but nothing that appeared.
        std::vector<std::string> hidden;
        std::vector<std::pair<std::string, const cFile*>> subFolders, files;
        for (const ListedItem& item : items) {
            const cFile* entry = listedEntry(open, full, item);
            // An item that failed has its line: it is not tried again.
            if (m_failed.count(item.identity)) {
                if (!entry)
                    hidden.push_back(item.name);
                continue;
            }
            if (!entry) {
                ++newcomers;
                continue;
            }
            (item.folder ? subFolders : files).emplace_back(ChildPath(full, item.name), entry);
        }
        // Every listed sub-folder is entered, checked or not.
        for (const auto& [sub, entry] : subFolders) {
            try {
                shredFolder(sub);
            } catch (const WalkError& e) {
                if (e.kind() != WalkError::Kind::Gone)
                    throw;
            }
        }
        for (const auto& [file, entry] : files)
            if (entry->Delete())
                shredFile(file, Turn::Walk);
        const OpenFolder& again = folders().Open(full);
        if (IdentityOf(again.st) != self)
            throw WalkError(WalkError::Kind::Replaced, Translated(kReplacedDescription));
        const std::vector<ListedItem> left = ListFolder(again);
        if (left.empty()) {
            const bool namesMayRemain = removeFolderTree(full);
            ++m_tally.folders;
            m_destroyed.insert(self);
            result.outcome = namesMayRemain ? EntryOutcome::Warned : EntryOutcome::Shredded;
        } else if (newcomers != 0 || !hidden.empty()) {
            // Nothing that was not listed is touched: the folder stays with it.
            std::size_t files = 0;
            std::size_t subs = 0;
            for (const ListedItem& item : left)
                ++(item.folder ? subs : files);
            const cFile::ListingFailure* notListed = listingFailure(path);
            if (newcomers == 0)
                logFolder(full, files, subs, HoldsHiddenDescription(hidden), 0);
            else if (notListed)
                logFolder(full, files, subs, NotListedDescription(notListed->message), notListed->errnum);
            else
                logFolder(full, files, subs, kNewcomersDescription, 0);
            m_failed.insert(self);
            result.outcome = EntryOutcome::Failed;
        }
    } catch (const std::exception& e) {
        const auto* error = dynamic_cast<const Error*>(&e);
        const int errnum = error ? error->errnum() : 0;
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
        logFolder(full, files, subFolders, describe(e), errnum);
        try {
            m_failed.insert(IdentityOf(folders().Open(full).st));
        } catch (const std::exception&) {
        }
        result.outcome = EntryOutcome::Failed;
    }
    return result;
}

bool ShredRun::removeFolderTree(const std::string& path)
{
    const std::string full = FullPath(path);
    guarded([&] {
        const OpenFolder& open = folders().Open(full);
        for (const ListedItem& item : ListFolder(open))
            if (item.folder && listedEntry(open, full, item))
                removeFolderTree(ChildPath(full, item.name));
    });
    const auto [above, name] = SplitFullPath(full);
    // The folder's own descriptor says what it is; the name is checked
    // against it right before the removal.
    const OpenFolder& self = folders().Open(full);
    const ItemIdentity identity = IdentityOf(self.st);
    // The names it held go with its blocks, which the file system frees
    // as they are: overwritten first.
    const bool namesMayRemain = scrubNames(full, self, m_freedNames.Take(full), FolderFate::Removed);
    const OpenFolder& parent = folders().Open(above);
    struct stat now {};
    if (::fstatat(parent.fd.get(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0)
        throw WalkError::FromErrno(errno);
    if (IdentityOf(now) != identity)
        throw WalkError(WalkError::Kind::Replaced, Translated(kReplacedDescription));
    if (::unlinkat(parent.fd.get(), name.c_str(), AT_REMOVEDIR) != 0) {
        const int err = errno;
        throw FileSystemError(_("cannot remove the folder: ") + SystemMessage(err), err);
    }
    m_freedNames.Add(above, IdentityOf(parent.st), FreedName{name.size(), false});
    touched(parent);
    folders().Forget(full);
    return namesMayRemain;
}

bool ShredRun::scrubNames(const std::string& fullPath, const OpenFolder& folder, FreedNames::Folder freed,
                          FolderFate fate)
{
    if (freed.names.empty() || IdentityOf(folder.st) != freed.identity)
        return false;
    // In memory nothing of a removed name outlives the system.
    if (InMemoryFileSystem(folder.fd.get(), folder.st.st_dev))
        return false;
    NameScrubResult result = ScrubFreedNames(folder, freed.names, m_nameRandom);
    // A journalling file system writes a folder's block to its place only
    // after the journal has it, and never once the block is freed: the
    // block of a folder about to go must reach its place now, or its old
    // contents stay there, free for anyone to read.
    if (fate == FolderFate::Removed && result.errnum == 0 && ::syncfs(folder.fd.get()) != 0)
        result.errnum = errno;
    if (result.errnum == 0)
        return false;
    FailureRecord r;
    r.severity = Severity::Warning;
    r.kind = ItemKind::Folder;
    r.path = fullPath;
    r.reason = _("the names of the items removed from '") + EscapeControlCharacters(fullPath) +
               _("' could not all be overwritten (") + SystemMessage(result.errnum) +
               _("); they may remain in the folder's blocks") + LeftScrubEntries(result.left);
    r.errnum = result.errnum;
    r.namesRemain = true;
    log(std::move(r));
    return true;
}

void ShredRun::touched(const OpenFolder& folder)
{
    const auto device = static_cast<std::uint64_t>(folder.st.st_dev);
    if (m_fileSystems.count(device))
        return;
    if (Fd copy(::fcntl(folder.fd.get(), F_DUPFD_CLOEXEC, 0)); copy)
        m_fileSystems.emplace(device, std::move(copy));
}

void ShredRun::lookAtFileSystems()
{
    for (const auto& [device, folder] : m_fileSystems) {
        FileSystemTraces traces = TracesOf(folder.get(), true);
        const std::string line = DescribeTraces(traces);
        m_traces.push_back(std::move(traces));
        if (line.empty())
            continue;
        FailureRecord r;
        r.severity = Severity::Warning;
        r.kind = ItemKind::Folder;
        r.path = m_traces.back().mountPoint;
        r.reason = line;
        r.namesRemain = true;
        log(std::move(r));
    }
    m_fileSystems.clear();
}

void ShredRun::scrubKeptFolders()
{
    for (const std::string& path : m_freedNames.Folders()) {
        FreedNames::Folder freed = m_freedNames.Take(path);
        guarded([&] { scrubNames(path, folders().Open(path), std::move(freed), FolderFate::Kept); });
    }
}

} // namespace tessivane
