#pragma once

#include "shred/cfiles.h"
#include "shred/intake.h"
#include "shred/runevents.h"
#include "shred/runrecord.h"

#include <QObject>
#include <functional>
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

signals:
    void listChanged();

private:
    // A walk of a big tree takes a while: it runs off the windows' thread,
    // which meanwhile repaints but takes no input.
    void offThread(const std::function<void(Intake&)>& work);

    cFiles m_list;
    ErrorLog m_log;
    RunSummary m_lastRun;
};

} // namespace tessivane::model
