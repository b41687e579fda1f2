/*
 * Keeps the drive rows' labels: those labelMayHang marks are read on DetachedWork threads and
 * stored in m_read when their posted result arrives, each arrival emitting labelRead; the rest are
 * read whenever asked for.
 */
#include "app/controls/listbox/DriveLabels.h"

#include "app/controls/listbox/DetachedWork.h"
#include "app/controls/listbox/FileSystemModes.h"

namespace appcontrols::listbox {

DriveLabels::DriveLabels(QObject* parent) : QObject(parent), m_work(new DetachedWork(this)) {}

DriveLabels::~DriveLabels() = default;

void DriveLabels::reset(const QStringList& drives)
{
    // Cancelling first drops results still in flight from an earlier listing, so an old label
    // cannot land in the new map.
    m_work->cancelAll();
    m_slow.clear();
    m_read.clear();
    for (const QString& drive : drives) {
        if (!labelMayHang(drive))
            continue;
        m_slow.insert(drive);
        m_work->start([this, drive](DetachedWork::Id, const DetachedWork::Post& post) {
            QString label = driveLabel(drive);
            post([this, drive, label] {
                m_read.insert(drive, label);
                emit labelRead();
            });
        });
    }
}

QString DriveLabels::label(const QString& drive) const
{
    if (m_slow.contains(drive))
        return m_read.value(drive);
    return driveLabel(drive);
}

bool DriveLabels::pending() const { return m_work->running() > 0; }

} // namespace appcontrols::listbox
