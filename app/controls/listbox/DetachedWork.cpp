#include "app/controls/listbox/DetachedWork.h"

#include <QMetaObject>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

namespace appcontrols::listbox {

// Shared by the owner and its workers; outlives either. The owner pointer is
// cleared, under the lock, before the owner goes, so a worker never posts to
// an object being destroyed (the object's destructor drops what was posted).
struct DetachedWork::Mailbox {
    mutable std::mutex mutex;
    DetachedWork* owner = nullptr;
    std::set<Id> wanted;
    Id next = 1;

    bool isWanted(Id id) const
    {
        std::lock_guard lock(mutex);
        return wanted.count(id) > 0;
    }

    bool post(const std::shared_ptr<Mailbox>& self, Id id, std::function<void()> result)
    {
        std::lock_guard lock(mutex);
        if (!owner || wanted.count(id) == 0)
            return false;
        // Checked again on arrival: a cancel may come between the two.
        QMetaObject::invokeMethod(
            owner,
            [self, id, result = std::move(result)] {
                if (self->isWanted(id))
                    result();
            },
            Qt::QueuedConnection);
        return true;
    }

    void finish(const std::shared_ptr<Mailbox>& self, Id id)
    {
        std::lock_guard lock(mutex);
        if (!owner || wanted.count(id) == 0)
            return;
        // After the work's own results, which were queued before this.
        QMetaObject::invokeMethod(
            owner,
            [self, id] {
                std::lock_guard lock(self->mutex);
                self->wanted.erase(id);
            },
            Qt::QueuedConnection);
    }
};

DetachedWork::DetachedWork(QObject* parent) : QObject(parent), m_box(std::make_shared<Mailbox>())
{
    m_box->owner = this;
}

DetachedWork::~DetachedWork()
{
    std::lock_guard lock(m_box->mutex);
    m_box->owner = nullptr;
    m_box->wanted.clear();
}

DetachedWork::Id DetachedWork::start(Work work)
{
    Id id = 0;
    {
        std::lock_guard lock(m_box->mutex);
        id = m_box->next++;
        m_box->wanted.insert(id);
    }
    try {
        std::thread([box = m_box, id, work = std::move(work)] {
            const Post post = [&box, id](std::function<void()> result) { return box->post(box, id, std::move(result)); };
            work(id, post);
            box->finish(box, id);
        }).detach();
    } catch (const std::system_error&) {
        cancel(id);
        return 0;
    }
    return id;
}

void DetachedWork::cancel(Id id)
{
    std::lock_guard lock(m_box->mutex);
    m_box->wanted.erase(id);
}

void DetachedWork::cancelAll()
{
    std::lock_guard lock(m_box->mutex);
    m_box->wanted.clear();
}

bool DetachedWork::isRunning(Id id) const { return m_box->isWanted(id); }

int DetachedWork::running() const
{
    std::lock_guard lock(m_box->mutex);
    return static_cast<int>(m_box->wanted.size());
}

} // namespace appcontrols::listbox
