#pragma once

// Records as tests expect them: what the item is, where, and why, without
// the system's error number and its cause (tested on their own).

#include "shred/report/runrecord.h"

#include <ostream>
#include <string>

namespace records {

inline tessivane::FailureRecord file(const std::string& path, const std::string& reason)
{
    tessivane::FailureRecord r;
    r.path = path;
    r.reason = reason;
    return r;
}

inline tessivane::FailureRecord folder(const std::string& path, const std::string& reason, std::size_t filesLeft = 0,
                                       std::size_t foldersLeft = 0)
{
    tessivane::FailureRecord r = file(path, reason);
    r.kind = tessivane::ItemKind::Folder;
    r.filesLeft = filesLeft;
    r.foldersLeft = foldersLeft;
    return r;
}

inline tessivane::FailureRecord warning(const std::string& path, const std::string& reason, bool nameOnly = false)
{
    tessivane::FailureRecord r = file(path, reason);
    r.severity = tessivane::Severity::Warning;
    r.nameOnly = nameOnly;
    return r;
}

// The log with the system's details left out, for comparing with the above.
inline tessivane::ErrorLog keyed(tessivane::ErrorLog log)
{
    for (tessivane::FailureRecord& r : log) {
        r.errnum = 0;
        r.step.clear();
        r.cause = tessivane::Cause::None;
    }
    return log;
}

// Whether the log has a record of this kind for the path whose reason
// begins with `reason`.
inline bool holds(const tessivane::ErrorLog& log, tessivane::ItemKind kind, const std::string& path,
                  const std::string& reason)
{
    for (const tessivane::FailureRecord& r : log)
        if (r.kind == kind && r.path == path && r.reason.rfind(reason, 0) == 0)
            return true;
    return false;
}

} // namespace records

namespace tessivane {
// gtest shows a record as its log line.
inline void PrintTo(const FailureRecord& r, std::ostream* os) { *os << LogLine(r); }
} // namespace tessivane
