#pragma once

#include "shred/list/cfiles.h"
#include "shred/report/erasurereport.h"
#include "shred/list/intake.h"
#include "shred/run/runevents.h"
#include "shred/report/runrecord.h"

#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessivane::model {

// The program's data, owned by main(): the shred list, the records of the
// last run and the way paths come in. The windows are its views: they read
// it, change it through it, and hear of changes by `listChanged`.
class ShredModel : public QObject {
    Q_OBJECT
public:
    explicit ShredModel(QObject* parent = nullptr);

    cFiles& list() { return m_list; }
    const cFiles& list() const { return m_list; }

    // The program's arguments, each one path used as it is; one result each.
    std::vector<TakeResult> takeArguments(const std::vector<std::string>& arguments);
    // One path picked in a window: a folder is walked, a file added.
    TakeResult takePath(const std::string& path);
    // Checks or unchecks the entry with this key; false when there is none.
    bool setChecked(std::string_view key, bool checked);

    // The files a run would overwrite: checked entries that are not folders.
    std::size_t filesToShred() const;

    // What the last run left: its records and how it ended.
    const ErrorLog& log() const { return m_log; }
    const RunSummary& lastRun() const { return m_lastRun; }
    void setRunResult(ErrorLog log, RunSummary summary);

    // The erasure report: where it goes after a run (empty: nowhere), and
    // whether it may replace a file there.
    void setReportFile(std::string path, bool replace);
    const std::string& reportFile() const { return m_reportFile; }
    // Why the report cannot go to its file with the list as it is now, or nothing.
    std::optional<std::string> reportRefusal() const;
    // The last run's report, and writing it to the report file; the reason
    // when it could not be written.
    // The text is made when asked for, from what the run kept.
    std::string report() const;
    const ReportWriter& reportWriter() const { return m_report; }
    void setReport(ReportWriter write) { m_report = std::move(write); }
    std::optional<std::string> writeReport() const;

signals:
    void listChanged();

private:
    // A walk of a big tree takes a while: it runs off the windows' thread,
    // which meanwhile repaints but takes no input.
    void offThread(const std::function<void(Intake&)>& work);

    cFiles m_list;
    ErrorLog m_log;
    RunSummary m_lastRun;
    std::string m_reportFile;
    bool m_replaceReport = false;
    ReportWriter m_report;
};

} // namespace tessivane::model
