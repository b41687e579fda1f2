#pragma once

// What the model's tests share: a recorder of a job's events as they reach
// this thread, and files in a temporary folder.

#include "app/model/ShredJob.h"
#include "treehelpers.h"

#include <QString>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// One event as it reached this thread: its kind and its number (the count,
// the index, the ordinal or the per cent), or its path.
struct JobEvent {
    enum Kind { Started, Item, FileTurn, Current, Progress, Failure, Finished };
    Kind kind;
    qulonglong number = 0;
    std::string text{};
};

// Every event of a job, in the order the job emitted them.
class JobRecorder {
public:
    explicit JobRecorder(tessivane::model::ShredJob& job)
    {
        using tessivane::model::ShredJob;
        QObject::connect(&job, &ShredJob::started, &job, [this](qulonglong n) { add({JobEvent::Started, n}); });
        QObject::connect(&job, &ShredJob::item, &job, [this](qulonglong i) { add({JobEvent::Item, i}); });
        QObject::connect(&job, &ShredJob::fileTurn, &job, [this](qulonglong ordinal, qulonglong files) {
            add({JobEvent::FileTurn, ordinal, std::to_string(files)});
        });
        QObject::connect(&job, &ShredJob::current, &job,
                         [this](const QByteArray& path) { add({JobEvent::Current, 0, path.toStdString()}); });
        QObject::connect(&job, &ShredJob::progress, &job,
                         [this](int percent) { add({JobEvent::Progress, static_cast<qulonglong>(percent)}); });
        QObject::connect(&job, &ShredJob::failure, &job, [this](const tessivane::FailureRecord& r) {
            add({JobEvent::Failure, 0, r.path});
        });
        QObject::connect(&job, &ShredJob::finished, &job, [this](const tessivane::RunSummary& s) {
            summary = s;
            add({JobEvent::Finished});
        });
    }

    // The numbers (or texts) of the events of one kind, in order.
    std::vector<qulonglong> numbers(JobEvent::Kind kind) const
    {
        std::vector<qulonglong> out;
        for (const JobEvent& e : events)
            if (e.kind == kind)
                out.push_back(e.number);
        return out;
    }
    std::vector<std::string> texts(JobEvent::Kind kind) const
    {
        std::vector<std::string> out;
        for (const JobEvent& e : events)
            if (e.kind == kind)
                out.push_back(e.text);
        return out;
    }
    std::size_t count(JobEvent::Kind kind) const { return numbers(kind).size(); }
    bool finished() const { return summary.has_value(); }
    // Waits, handling this thread's events, until `finished` has come.
    bool waitForFinished(int timeoutMs = 60000)
    {
        return QTest::qWaitFor([this] { return finished(); }, timeoutMs);
    }

    std::vector<JobEvent> events;
    std::optional<tessivane::RunSummary> summary;

private:
    void add(JobEvent e) { events.push_back(std::move(e)); }
};

// A file of `bytes` bytes of one repeated character; its content is read
// back to tell whether a run touched it.
inline std::string makeFile(const std::string& path, std::size_t bytes, char fill = 'x')
{
    treehelpers::writeFile(path, std::string(bytes, fill));
    return path;
}

// Larger than what is wiped ahead of the run: taken at its turn only.
inline constexpr std::size_t kBigFile = std::size_t(2) << 20;
