#include "shred/report/erasurereport.h"

#include "shred/system/descriptors.h"
#include "shred/system/escaping.h"
#include "shred/wipe/edcrypt.h"
#include "shred/system/errors.h"
#include "shred/system/paths.h"
#include "shred/run/runfolders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <ctime>
#include <map>
#include <random>
#include <set>
#include <utility>

namespace tessivane {

namespace {

constexpr int kFormatVersion = 1;
constexpr char kFormat[] = "tessivane-erasure-report";
constexpr mode_t kReportMode = 0600;
constexpr int kTemporaryNameTries = 64;

std::string kindOf(const struct stat& st)
{
    if (S_ISDIR(st.st_mode))
        return "folder";
    if (S_ISLNK(st.st_mode))
        return "link";
    if (S_ISREG(st.st_mode))
        return "file";
    return "special";
}

const char* storageName(StorageKind kind)
{
    switch (kind) {
    case StorageKind::Ordinary:
        return "ordinary";
    case StorageKind::CopyOnWrite:
        return "copy-on-write";
    case StorageKind::Network:
        return "network";
    case StorageKind::Flash:
        return "flash";
    case StorageKind::Memory:
        return "memory";
    case StorageKind::Overlay:
        return "overlay";
    }
    return "ordinary";
}

const char* verdictName(const OverwriteCheck& check)
{
    switch (check.result) {
    case OverwriteCheck::Result::Verified:
        return "verified-in-place";
    case OverwriteCheck::Result::MemoryOnly:
        return "memory-only";
    case OverwriteCheck::Result::NotInPlace:
        return check.shared ? "shared" : "moved";
    case OverwriteCheck::Result::NotVerifiable:
        return "not-verifiable";
    case OverwriteCheck::Result::NameOnly:
        return "name-only";
    }
    return "not-verifiable";
}

const char* outcomeName(EntryOutcome outcome)
{
    switch (outcome) {
    case EntryOutcome::Shredded:
        return "shredded";
    case EntryOutcome::Warned:
        return "warning";
    case EntryOutcome::Failed:
        return "failed";
    case EntryOutcome::Unchecked:
        return "unchecked";
    case EntryOutcome::Kept:
        return "kept";
    }
    return "failed";
}

const char* causeName(Cause cause)
{
    switch (cause) {
    case Cause::None:
        return "none";
    case Cause::Immutable:
        return "immutable";
    case Cause::AppendOnly:
        return "append-only";
    case Cause::ReadOnlyFileSystem:
        return "read-only-file-system";
    case Cause::StickyFolder:
        return "sticky-folder";
    case Cause::NoSpace:
        return "no-space";
    }
    return "none";
}

const char* runOutcomeName(const RunSummary& summary)
{
    if (summary.stopped)
        return "stopped";
    switch (summary.outcome) {
    case RunOutcome::Clean:
        return "clean";
    case RunOutcome::Failed:
        return "failed";
    case RunOutcome::Warned:
        return "warned";
    }
    return "failed";
}

// Text that is not a path but may quote one, or a system message: shown as
// every view shows it, so it is valid UTF-8.
std::string text(std::string_view raw) { return JsonString(EscapeControlCharacters(raw)); }

std::string passName(const WipePass& pass)
{
    if (pass.random)
        return "random";
    static constexpr char kHex[] = "0123456789abcdef";
    const bool oneByte = pass.pattern[0] == pass.pattern[1] && pass.pattern[1] == pass.pattern[2];
    std::string hex;
    for (std::size_t i = 0; i < (oneByte ? 1u : pass.pattern.size()); ++i) {
        hex += kHex[pass.pattern[i] >> 4];
        hex += kHex[pass.pattern[i] & 0xF];
    }
    return hex;
}

double secondsBetween(ReportRecorder::Clock::time_point from, ReportRecorder::Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

std::string number(double value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", value < 0 ? 0.0 : value);
    return buf;
}

// A JSON object built member by member, in the order given.
class Object {
public:
    Object& add(std::string_view key, const std::string& json)
    {
        m_text += (m_text.empty() ? "{" : ",") + JsonString(key) + ":" + json;
        return *this;
    }
    std::string str() const { return m_text.empty() ? "{}" : m_text + "}"; }
    // The members of another object's text, after these.
    Object& addMembers(std::string_view objectJson)
    {
        if (objectJson.size() > 2)
            m_text += (m_text.empty() ? "{" : ",") + std::string(objectJson.substr(1, objectJson.size() - 2));
        return *this;
    }

private:
    std::string m_text;
};

std::string array(const std::vector<std::string>& items)
{
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? "," : "") + items[i];
    return out + "]";
}

std::string boolean(bool value) { return value ? "true" : "false"; }

void pathMembers(Object& o, const std::string& path, const std::string& member = "path")
{
    const std::string shown = EscapeControlCharacters(path);
    o.add(member, JsonString(shown));
    // The escaped form names the item unambiguously; the raw bytes go along
    // wherever it differs from them.
    if (shown != path)
        o.add(member + "Base64", JsonString(Base64(path)));
}

const FileSystemTraces* tracesOn(const std::vector<FileSystemTraces>& fileSystems, std::uint64_t device)
{
    for (const FileSystemTraces& t : fileSystems)
        if (t.device == device)
            return &t;
    return nullptr;
}

std::string recordJson(const FailureRecord& r)
{
    Object o;
    o.add("severity", JsonString(r.severity == Severity::Failure ? "failure" : "warning"));
    o.add("line", text(LogLine(r)));
    if (!r.step.empty())
        o.add("step", text(r.step));
    o.add("reason", text(r.reason));
    o.add("errno", std::to_string(r.errnum));
    o.add("cause", JsonString(causeName(r.cause)));
    if (const std::string hint = ExplainCause(r.cause); !hint.empty())
        o.add("hint", text(hint));
    if (r.kind == ItemKind::Folder)
        o.add("left", Object()
                          .add("files", std::to_string(r.filesLeft))
                          .add("folders", std::to_string(r.foldersLeft))
                          .str());
    if (r.severity == Severity::Warning)
        o.add("nameOnly", boolean(r.nameOnly));
    if (r.partlyOverwritten)
        o.add("partlyOverwritten", "true");
    if (r.removalNotDurable)
        o.add("removalNotDurable", "true");
    if (!r.remainsAs.empty())
        pathMembers(o, r.remainsAs, "remainsAs");
    return o.str();
}

struct Counts {
    std::size_t shredded = 0, warned = 0, failed = 0, unchecked = 0, kept = 0, notReached = 0;
};

std::string plural(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "12 items, 8 passes: 9 shredded, 1 with a warning (old data may remain),
// 1 failed, 1 left unchecked."
std::string humanSummary(const Counts& c, std::size_t total, int passes, bool stopped)
{
    std::string s = plural(total, "item", "items") + ", " + plural(static_cast<std::size_t>(passes), "pass", "passes") +
                    ": " + std::to_string(c.shredded) + " shredded";
    if (c.warned)
        s += ", " + std::to_string(c.warned) + " removed with a warning (old data may remain)";
    if (c.failed)
        s += ", " + std::to_string(c.failed) + " failed";
    if (c.unchecked)
        s += ", " + std::to_string(c.unchecked) + " left unchecked";
    if (c.kept)
        s += ", " + plural(c.kept, "folder kept for what is still in it", "folders kept for what is still in them");
    if (c.notReached)
        s += ", " + std::to_string(c.notReached) + " not reached";
    s += ".";
    if (stopped)
        s += " The run was stopped before its end.";
    return s;
}

// Splits a report path into its folder and name; the name must be one.
std::optional<std::pair<std::string, std::string>> splitReportPath(const std::string& path)
{
    const std::string trimmed = WithoutTrailingSeparators(path);
    if (path.empty() || trimmed.size() != path.size())
        return std::nullopt;
    const std::size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    return std::pair{std::move(folder), std::move(name)};
}

ItemIdentity identityOf(const struct stat& st)
{
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

bool writeAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

std::string JsonString(std::string_view in)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char ch : in) {
        const auto c = static_cast<unsigned char>(ch);
        if (ch == '"') {
            out += "\\\"";
        } else if (const std::string_view escape = ShortEscape(ch); !escape.empty()) {
            out += escape;
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string Base64(std::string_view bytes)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = static_cast<std::uint8_t>(bytes[i]) << 16 |
                                static_cast<std::uint8_t>(bytes[i + 1]) << 8 | static_cast<std::uint8_t>(bytes[i + 2]);
        for (const int shift : {18, 12, 6, 0})
            out += kAlphabet[(v >> shift) & 0x3F];
    }
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        std::uint32_t v = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (rest == 2)
            v |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 0x3F];
        out += kAlphabet[(v >> 12) & 0x3F];
        out += rest == 2 ? kAlphabet[(v >> 6) & 0x3F] : '=';
        out += '=';
    }
    return out;
}

std::string Rfc3339(std::chrono::system_clock::time_point time)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char buf[96]; // room for any int in every field
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms % 1000));
    return buf;
}

ReportContext CurrentContext(std::string program, std::string version, int passes)
{
    ReportContext c;
    c.program = std::move(program);
    c.version = std::move(version);
    c.passes = passes;
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0)
        c.host = host;
    c.uid = ::geteuid();
    struct passwd pw {};
    struct passwd* found = nullptr;
    std::vector<char> buf(16384);
    if (::getpwuid_r(c.uid, &pw, buf.data(), buf.size(), &found) == 0 && found)
        c.user = found->pw_name;
    return c;
}

// An unnamed file that is appended to and read back once: in a folder
// (O_TMPFILE, gone with its descriptor) or in memory. Written through a
// buffer; a failure is kept and told when the report is written.
class ReportRecorder::Spool {
public:
    explicit Spool(int folder)
    {
        if (folder >= 0)
            m_fd = Fd(::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, kReportMode));
        // A file system without unnamed files (FAT, some FUSE drivers): a
        // name of its own, removed at once.
        std::random_device random;
        for (int i = 0; folder >= 0 && !m_fd && i < kTemporaryNameTries; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, ".tessivane-report.%08x.tmp", static_cast<unsigned>(random()));
            m_fd = Fd(::openat(folder, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kReportMode));
            if (m_fd)
                ::unlinkat(folder, name, 0);
            else if (errno != EEXIST)
                break;
        }
        // Nowhere in the folder: in memory.
        if (!m_fd)
            m_fd = Fd(::memfd_create("tessivane-report", MFD_CLOEXEC));
        if (!m_fd)
            m_error = errno;
    }

    void append(std::string_view data)
    {
        m_buffer.append(data);
        if (m_buffer.size() >= kBufferBytes)
            flush();
    }

    void flush()
    {
        if (m_error == 0 && !writeAll(m_fd.get(), m_buffer))
            m_error = errno ? errno : EIO;
        m_buffer.clear();
    }

    int error() const { return m_error; }

    // Reads the spool from its start, a piece at a time.
    class Reader {
    public:
        explicit Reader(const Spool& spool) : m_fd(spool.m_fd.get()) {}
        // The next `size` bytes; false at the end (or on a failure, kept).
        bool read(void* out, std::size_t size)
        {
            while (m_buffer.size() - m_at < size) {
                if (!fill())
                    return false;
            }
            std::memcpy(out, m_buffer.data() + m_at, size);
            m_at += size;
            return true;
        }
        // The next line, without its end.
        bool line(std::string& out)
        {
            for (;;) {
                const std::size_t end = m_buffer.find('\n', m_at);
                if (end != std::string::npos) {
                    out.assign(m_buffer, m_at, end - m_at);
                    m_at = end + 1;
                    return true;
                }
                if (!fill())
                    return false;
            }
        }
        int error() const { return m_error; }

    private:
        bool fill()
        {
            m_buffer.erase(0, m_at);
            m_at = 0;
            char chunk[kBufferBytes];
            for (;;) {
                const ssize_t n = ::pread(m_fd, chunk, sizeof chunk, m_offset);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0) {
                    if (n < 0)
                        m_error = errno;
                    return false;
                }
                m_offset += n;
                m_buffer.append(chunk, static_cast<std::size_t>(n));
                return true;
            }
        }

        int m_fd;
        off_t m_offset = 0;
        std::string m_buffer;
        std::size_t m_at = 0;
        int m_error = 0;
    };

private:
    static constexpr std::size_t kBufferBytes = 64 * 1024;
    Fd m_fd;
    std::string m_buffer;
    int m_error = 0;
};

namespace {

// What the report says of an entry as it was found before the run, kept
// as a fixed-size record in a spool.
struct EntryBefore {
    std::uint64_t size = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint32_t storage = 0; // index into the recorder's storage list
    std::uint8_t kind = 0;     // into kKinds
    std::uint8_t hasSize = 0;
    std::uint8_t checked = 0;
};

constexpr const char* kKinds[] = {"file", "folder", "link", "special"};

std::uint8_t kindIndex(const std::string& kind)
{
    for (std::uint8_t i = 0; i < std::size(kKinds); ++i)
        if (kind == kKinds[i])
            return i;
    return 0;
}

// An entry's line in the results spool: its index, its outcome, then the
// JSON of its check, its records, its time and the name it remains under,
// parted by tabs (which JSON text never holds raw).
constexpr std::size_t kResultFields = 6;
constexpr char kField = '\t';

std::vector<std::string_view> fields(std::string_view line)
{
    std::vector<std::string_view> out;
    for (std::size_t at = 0;;) {
        const std::size_t end = line.find(kField, at);
        out.push_back(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos)
            return out;
        at = end + 1;
    }
}

std::string joined(const std::vector<std::string>& records)
{
    std::string out;
    for (const std::string& r : records)
        out += (out.empty() ? "" : ",") + r;
    return out;
}

} // namespace

ReportRecorder::ReportRecorder(const cFiles& list, RunEvents* next, int spoolFolder)
    : m_list(list), m_next(next), m_before(std::make_unique<Spool>(spoolFolder)),
      m_results(std::make_unique<Spool>(spoolFolder))
{}

ReportRecorder::~ReportRecorder() = default;

void ReportRecorder::lookAtEntries()
{
    // Each device is classified once, through the first entry met on it.
    std::map<std::uint64_t, std::uint32_t> byDevice;
    m_storage.clear();
    m_count = 0;
    for (const cFile& item : m_list) {
        EntryBefore e;
        e.checked = item.Delete();
        ItemIdentity identity = item.Identity();
        std::string kind = item.IsFolder() ? "folder" : "file";
        struct stat st {};
        if (::lstat(WithoutTrailingSeparators(item.File()).c_str(), &st) == 0) {
            kind = kindOf(st);
            if (!S_ISDIR(st.st_mode)) {
                e.size = static_cast<std::uint64_t>(st.st_size);
                e.hasSize = 1;
            }
            if (!identity.known())
                identity = identityOf(st);
        }
        e.kind = kindIndex(kind);
        e.device = identity.device;
        e.inode = identity.inode;
        auto it = byDevice.find(identity.device);
        if (it == byDevice.end()) {
            it = byDevice.emplace(identity.device, static_cast<std::uint32_t>(m_storage.size())).first;
            m_storage.push_back(ClassifyStorage(item.File()));
        }
        e.storage = it->second;
        m_before->append(std::string_view(reinterpret_cast<const char*>(&e), sizeof e));
        ++m_count;
    }
    m_before->flush();
}

std::pair<std::size_t, bool> ReportRecorder::entryFor(const std::string& path) const
{
    const std::string full = FullPath(path);
    auto names = [&](const cFile& entry) { return entry.File() == path || FullPath(entry.File()) == full; };
    // Most records are about the entry whose turn it is.
    if (m_turn >= 1 && m_turn <= m_count && names(m_list.Item(m_turn)))
        return {m_turn, true};
    if (m_list.Contains(path) || m_list.Contains(full)) {
        std::size_t index = 0;
        for (const cFile& entry : m_list) {
            ++index;
            if (names(entry))
                return {index, true};
        }
    }
    // Not on the list (a folder's remainder): the entry whose turn it is.
    return {m_turn, false};
}

void ReportRecorder::Started(std::size_t count)
{
    m_started = Clock::now();
    m_turn = 0;
    m_counts = {};
    m_records.clear();
    lookAtEntries();
    if (m_next)
        m_next->Started(count);
}

void ReportRecorder::Item(std::size_t index, const cFile& entry)
{
    m_turn = index;
    m_turnBegun = Clock::now();
    if (m_next)
        m_next->Item(index, entry);
}

void ReportRecorder::ItemEnded(std::size_t index, const cFile& entry, const EntryResult& result)
{
    if (index >= 1 && index <= m_count) {
        ++m_counts.reached;
        switch (result.outcome) {
        case EntryOutcome::Shredded:
            ++m_counts.shredded;
            break;
        case EntryOutcome::Warned:
            ++m_counts.warned;
            break;
        case EntryOutcome::Failed:
            ++m_counts.failed;
            break;
        case EntryOutcome::Unchecked:
            ++m_counts.unchecked;
            break;
        case EntryOutcome::Kept:
            ++m_counts.kept;
            break;
        }
        std::string check;
        if (result.check) {
            Object o;
            o.add("verdict", JsonString(verdictName(*result.check)));
            if (!result.check->reason.empty())
                o.add("reason", text(result.check->reason));
            check = o.str();
        }
        std::string records;
        if (const auto it = m_records.find(index); it != m_records.end()) {
            records = joined(it->second);
            m_records.erase(it);
        }
        // Entries worked ahead end after the turn of another has begun.
        const Clock::time_point begun = index == m_turn ? m_turnBegun : Clock::now();
        const std::string time = Object()
                                     .add("started", JsonString(Rfc3339(begun)))
                                     .add("seconds", number(secondsBetween(begun, Clock::now())))
                                     .str();
        std::string remains;
        if (!result.remainsAs.empty()) {
            Object o;
            pathMembers(o, result.remainsAs, "remainsAs");
            remains = o.str();
        }
        m_results->append(std::to_string(index) + kField + std::to_string(static_cast<int>(result.outcome)) + kField +
                          check + kField + records + kField + time + kField + remains + "\n");
    }
    if (m_next)
        m_next->ItemEnded(index, entry, result);
}

void ReportRecorder::Current(const std::string& path)
{
    if (m_next)
        m_next->Current(path);
}

void ReportRecorder::Progress(int percent)
{
    if (m_next)
        m_next->Progress(percent);
}

void ReportRecorder::Failure(const FailureRecord& record)
{
    if (record.namesRemain)
        m_namesKeptIn.insert(record.path);
    // A file system's or an unlisted folder's names are told in the file
    // systems' list and each item's traces, not as the current entry's.
    const auto [index, listed] = entryFor(record.path);
    if (index >= 1 && index <= m_count && (!record.namesRemain || listed))
        m_records[index].push_back(recordJson(record));
    if (m_next)
        m_next->Failure(record);
}

void ReportRecorder::Finished(const RunSummary& summary)
{
    m_finished = Clock::now();
    m_summary = summary;
    m_finishedSeen = true;
    m_results->flush();
    if (m_next)
        m_next->Finished(summary);
}

std::optional<std::string> ReportRecorder::WriteTo(int fd, const ReportContext& context) const
{
    m_results->flush();
    if (const int err = m_before->error() ? m_before->error() : m_results->error())
        return "cannot keep its entries during the run: " + SystemMessage(err);
    ::tessivane::Counts counts;
    counts.shredded = m_counts.shredded;
    counts.warned = m_counts.warned;
    counts.failed = m_counts.failed;
    counts.unchecked = m_counts.unchecked;
    counts.kept = m_counts.kept;
    counts.notReached = m_count - std::min(m_count, m_counts.reached);
    const std::set<std::string> partly(m_summary.partlyOverwritten.begin(), m_summary.partlyOverwritten.end());

    std::vector<std::string> patterns;
    for (const WipePass& pass : EDCrypt::PassSchedule(context.passes))
        patterns.push_back(JsonString(passName(pass)));

    Object doc;
    std::string summary = humanSummary(counts, m_count, context.passes, m_summary.stopped);
    if (!m_notTaken.empty())
        summary += " " + plural(m_notTaken.size(), "path", "paths") + " could not be taken in.";
    doc.add("summary", text(summary));
    doc.add("format", JsonString(kFormat));
    doc.add("formatVersion", std::to_string(kFormatVersion));
    doc.add("program", Object().add("name", text(context.program)).add("version", text(context.version)).str());
    doc.add("host", text(context.host));
    doc.add("user", Object().add("name", text(context.user)).add("uid", std::to_string(context.uid)).str());
    doc.add("started", JsonString(Rfc3339(m_started)));
    doc.add("finished", JsonString(Rfc3339(m_finishedSeen ? m_finished : m_started)));
    // A path that could not be taken in is a failure of the run as a whole.
    doc.add("outcome", JsonString(!m_notTaken.empty() && !m_summary.stopped ? "failed" : runOutcomeName(m_summary)));
    doc.add("passes", std::to_string(context.passes));
    doc.add("patterns", array(patterns));
    doc.add("counts", Object()
                          .add("items", std::to_string(m_count))
                          .add("shredded", std::to_string(counts.shredded))
                          .add("warning", std::to_string(counts.warned))
                          .add("failed", std::to_string(counts.failed))
                          .add("unchecked", std::to_string(counts.unchecked))
                          .add("kept", std::to_string(counts.kept))
                          .add("notReached", std::to_string(counts.notReached))
                          .str());
    std::vector<std::string> partlyJson;
    for (const std::string& p : m_summary.partlyOverwritten) {
        Object o;
        pathMembers(o, p);
        partlyJson.push_back(o.str());
    }
    doc.add("partlyOverwritten", array(partlyJson));
    std::vector<std::string> notTakenJson;
    for (const FailureRecord& r : m_notTaken) {
        Object o;
        pathMembers(o, r.path);
        o.add("reason", text(r.reason));
        o.add("line", text(LogLine(r)));
        notTakenJson.push_back(o.str());
    }
    doc.add("notTaken", array(notTakenJson));
    std::vector<std::string> fileSystemsJson;
    for (const FileSystemTraces& t : m_summary.fileSystems) {
        Object o;
        o.add("device", std::to_string(t.device));
        pathMembers(o, t.mountPoint, "mountPoint");
        o.add("fileSystem", text(t.fileSystem));
        o.add("names", JsonString(NamesVerdict(t.names)));
        o.add("contentsInJournal", boolean(t.contentsInJournal));
        o.add("journalCleared", boolean(t.journalCleared));
        if (const std::string line = DescribeTraces(t); !line.empty())
            o.add("remains", text(line));
        fileSystemsJson.push_back(o.str());
    }
    doc.add("fileSystems", array(fileSystemsJson));

    // The items one a line, last: readable with a pager, easy to pick apart
    // with line tools, and written one at a time from the spools.
    std::string out = doc.str();
    out.pop_back(); // the closing brace
    out += ",\"items\":[\n";
    constexpr std::size_t kWriteBytes = 256 * 1024;
    auto put = [&]() { return writeAll(fd, out) ? (out.clear(), true) : false; };

    Spool::Reader before(*m_before);
    Spool::Reader results(*m_results);
    std::string line;
    bool haveLine = results.line(line);
    for (std::size_t i = 1; i <= m_count; ++i) {
        EntryBefore e;
        if (!before.read(&e, sizeof e))
            return "cannot read its entries back: " + SystemMessage(before.error() ? before.error() : EIO);
        // The entry's line, if its turn ended; lines come in turn order.
        std::vector<std::string_view> parts;
        while (haveLine) {
            parts = fields(line);
            const std::size_t at = parts.size() == kResultFields ? std::strtoull(std::string(parts[0]).c_str(), nullptr, 10) : 0;
            if (at >= i) {
                if (at != i)
                    parts.clear();
                break;
            }
            haveLine = results.line(line);
            parts.clear();
        }
        const bool reached = !parts.empty();
        EntryOutcome outcome = EntryOutcome::Kept;
        if (reached)
            outcome = static_cast<EntryOutcome>(std::atoi(std::string(parts[1]).c_str()));
        const std::string& path = m_list.Item(i).File();
        const std::string kind = kKinds[e.kind < std::size(kKinds) ? e.kind : 0];
        Object o;
        o.add("index", std::to_string(i));
        pathMembers(o, path);
        o.add("kind", JsonString(kind));
        o.add("checked", boolean(e.checked));
        if (e.hasSize)
            o.add("size", std::to_string(e.size));
        o.add("device", std::to_string(e.device));
        o.add("inode", std::to_string(e.inode));
        o.add("outcome", JsonString(reached ? outcomeName(outcome) : "not-reached"));
        if (!reached && partly.count(path))
            o.add("partlyOverwritten", "true");
        const StorageInfo storage = e.storage < m_storage.size() ? m_storage[e.storage] : StorageInfo{};
        o.add("storage", Object()
                             .add("kind", JsonString(storageName(storage.kind)))
                             .add("fileSystem", text(storage.fileSystem))
                             .str());
        if (reached && e.checked && (outcome == EntryOutcome::Shredded || outcome == EntryOutcome::Warned)) {
            // What may remain of the item beside its data: its name and its
            // size live in folder blocks, file records and the journal.
            const FileSystemTraces* fs = tracesOn(m_summary.fileSystems, e.device);
            const bool folderKeepsNames = m_namesKeptIn.count(SplitFullPath(FullPath(path)).first) != 0;
            const char* verdict = folderKeepsNames ? NamesVerdict(FileSystemTraces::Names::MayRemain)
                                  : fs             ? NamesVerdict(fs->names)
                                                   : NamesVerdict(FileSystemTraces::Names::Gone);
            o.add("traces", Object()
                                .add("name", JsonString(verdict))
                                .add("size", JsonString(verdict))
                                .add("contentInJournal", boolean(fs && fs->contentsInJournal && kind == "file"))
                                .str());
        }
        if (reached && !parts[5].empty())
            o.addMembers(parts[5]);
        if (reached && !parts[2].empty())
            o.add("check", std::string(parts[2]));
        std::string records = reached ? std::string(parts[3]) : std::string();
        if (const auto late = m_records.find(i); late != m_records.end())
            records += (records.empty() ? "" : ",") + joined(late->second);
        o.add("records", "[" + records + "]");
        if (reached)
            o.add("time", std::string(parts[4]));
        out += o.str() + (i < m_count ? ",\n" : "\n");
        if (out.size() >= kWriteBytes && !put())
            return "cannot write it: " + SystemMessage(errno);
    }
    if (results.error())
        return "cannot read its entries back: " + SystemMessage(results.error());
    out += "]}\n";
    if (!put())
        return "cannot write it: " + SystemMessage(errno);
    return std::nullopt;
}

std::string ReportRecorder::Json(const ReportContext& context) const
{
    return ReportText([this, &context](int fd) { return WriteTo(fd, context); });
}

std::string ReportText(const ReportWriter& write)
{
    const Fd memory(::memfd_create("tessivane-report-text", MFD_CLOEXEC));
    if (!memory || write(memory.get()))
        return {};
    std::string text;
    char chunk[64 * 1024];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(memory.get(), chunk, sizeof chunk, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(chunk, static_cast<std::size_t>(n));
        at += n;
    }
    return text;
}

std::optional<std::string> ReportPathRefusal(const std::string& path, const cFiles& list, bool replace)
{
    const auto split = splitReportPath(path);
    if (!split)
        return "it does not name a file";
    const auto& [folder, name] = *split;
    // O_PATH: a folder above that may not be read is still looked at.
    Fd dir(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!dir)
        return "cannot use its folder: " + SystemMessage(errno);
    // Asked a few times (the name, then each folder above it): a pass over
    // the list each time costs less than a copy of a long list's identities.
    auto isListed = [&](const struct stat& st) {
        const ItemIdentity id = identityOf(st);
        return std::any_of(list.begin(), list.end(), [&id](const cFile& entry) { return entry.Identity() == id; });
    };
    struct stat st {};
    if (::fstatat(dir.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (isListed(st))
            return "it is one of the items to be shredded";
        if (!replace)
            return "it exists already";
        if (S_ISDIR(st.st_mode))
            return "it is a folder";
    } else if (errno != ENOENT) {
        return "cannot look at it: " + SystemMessage(errno);
    }
    if (list.Contains(FullPath(path)) || list.Contains(path))
        return "it is one of the items to be shredded";
    // Up from its folder to the root, by the folders themselves: however the
    // path is written (links, "..", a bind mount), a listed folder above it
    // is found.
    Fd at = std::move(dir);
    for (;;) {
        if (::fstat(at.get(), &st) != 0)
            return "cannot look at its folder: " + SystemMessage(errno);
        if (isListed(st))
            return "it lies inside a folder to be shredded";
        Fd up(::openat(at.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat above {};
        if (!up || ::fstat(up.get(), &above) != 0)
            break;
        if (identityOf(above) == identityOf(st))
            break; // the root
        at = std::move(up);
    }
    return std::nullopt;
}

ReportFile::~ReportFile()
{
    // Made for a report that was never written: it goes again.
    if (m_fd)
        ::unlinkat(m_dir.get(), m_temporary.c_str(), 0);
}

std::optional<std::string> ReportFile::Open(const std::string& path, bool replace)
{
    const auto split = splitReportPath(path);
    if (!split)
        return "it does not name a file";
    const auto& [folder, name] = *split;
    m_dir = Fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!m_dir)
        return "cannot open its folder: " + SystemMessage(errno);
    m_name = name;
    m_replace = replace;
    // A name of its own beside the report, made here and by no one else.
    std::random_device random;
    for (int i = 0; i < kTemporaryNameTries && !m_fd; ++i) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
        m_temporary = "." + name + "." + suffix + ".tmp";
        m_fd = Fd(::openat(m_dir.get(), m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                           kReportMode));
        if (!m_fd && errno != EEXIST)
            break;
    }
    if (!m_fd)
        return "cannot create a file in its folder: " + SystemMessage(errno);
    // The mode is the report's whatever the umask.
    if (::fchmod(m_fd.get(), kReportMode) != 0) {
        const int err = errno;
        discard();
        return "cannot set its mode: " + SystemMessage(err);
    }
    return std::nullopt;
}

void ReportFile::discard()
{
    ::unlinkat(m_dir.get(), m_temporary.c_str(), 0);
    m_fd.reset();
}

std::optional<std::string> ReportFile::Commit(std::string_view text)
{
    return Commit([text](int fd) -> std::optional<std::string> {
        if (!writeAll(fd, text))
            return "cannot write it: " + SystemMessage(errno);
        return std::nullopt;
    });
}

std::optional<std::string> ReportFile::Commit(const std::function<std::optional<std::string>(int fd)>& write)
{
    if (!m_fd)
        return std::string("it was not opened");
    const int dir = m_dir.get();
    auto fail = [&](const std::string& step, int err) -> std::optional<std::string> {
        discard();
        return step + ": " + SystemMessage(err);
    };
    if (auto why = write(m_fd.get())) {
        discard();
        return why;
    }
    if (::fsync(m_fd.get()) != 0)
        return fail("cannot flush it", errno);
    m_fd.reset();
    const char* temporary = m_temporary.c_str();
    auto failNamed = [&](const std::string& step, int err) -> std::optional<std::string> {
        ::unlinkat(dir, temporary, 0);
        return step + ": " + SystemMessage(err);
    };
    if (m_replace) {
        if (::renameat(dir, temporary, dir, m_name.c_str()) != 0)
            return failNamed("cannot rename it into place", errno);
    } else if (::renameat2(dir, temporary, dir, m_name.c_str(), RENAME_NOREPLACE) != 0) {
        const int err = errno;
        if (err != EINVAL && err != ENOSYS)
            return failNamed(err == EEXIST ? "it exists already" : "cannot rename it into place", err);
        // A file system without the flag: a second name made only where
        // there is none, then the first removed.
        if (::linkat(dir, temporary, dir, m_name.c_str(), 0) != 0)
            return failNamed(errno == EEXIST ? "it exists already" : "cannot rename it into place", errno);
        ::unlinkat(dir, temporary, 0);
    }
    if (::fsync(dir) != 0)
        return "it was written, but its folder could not be flushed: " + SystemMessage(errno);
    return std::nullopt;
}

std::optional<std::string> WriteReportFile(const std::string& path, std::string_view text, bool replace)
{
    ReportFile file;
    if (auto why = file.Open(path, replace))
        return why;
    return file.Commit(text);
}

std::optional<std::string> WriteReportFile(const std::string& path, const ReportWriter& write, bool replace)
{
    ReportFile file;
    if (auto why = file.Open(path, replace))
        return why;
    return file.Commit(write);
}

ReportWriter WriterOf(std::string text)
{
    return [text = std::move(text)](int fd) -> std::optional<std::string> {
        if (!writeAll(fd, text))
            return "cannot write it: " + SystemMessage(errno);
        return std::nullopt;
    };
}

} // namespace tessivane
