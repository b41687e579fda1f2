#pragma once
#include "app/controls/Export.h"

#include <QObject>
#include <functional>
#include <memory>

namespace appcontrols::listbox {

// Blocking file-system work (reading a folder, a drive's label) done on a
// thread of its own, whose results come back to this object's thread as
// queued calls. A read that hangs in the kernel (a FUSE program stopped, a
// network server gone) cannot be interrupted, so nothing ever waits for a
// worker: a cancelled one's results are dropped, and one whose owner is gone
// finds no one to post to and ends quietly whenever its call returns. The
// program's exit is not held up by one either: the process ends its threads,
// and the file systems' waits give way to that.
//
// A thread per work rather than a pool: the global pool is waited for when
// the application object goes, and in a pool of fixed size a few hung reads
// would keep every other read waiting behind them.
class APPCONTROLS_EXPORT DetachedWork : public QObject {
    Q_OBJECT
public:
    using Id = quint64;
    // Queues `result` to run on the owner's thread while the work is still
    // wanted; false once it is not (the worker may stop early). Callable
    // from the worker's thread only.
    using Post = std::function<bool(std::function<void()> result)>;
    using Work = std::function<void(Id id, const Post& post)>;

    explicit DetachedWork(QObject* parent = nullptr);
    ~DetachedWork() override;

    // Starts `work` on a thread of its own. The work must not touch the
    // owner or anything it shares with it: all it hands back goes through
    // `post`. 0 when no thread could be started.
    Id start(Work work);
    // The work's later results are dropped.
    void cancel(Id id);
    void cancelAll();
    // Started, not cancelled, and its thread still running.
    bool isRunning(Id id) const;
    int running() const;

private:
    struct Mailbox;
    std::shared_ptr<Mailbox> m_box;
};

} // namespace appcontrols::listbox
