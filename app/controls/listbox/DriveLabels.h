#pragma once
#include "app/controls/Export.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

namespace appcontrols::listbox {

class DetachedWork;

// The labels of the drive rows. A label that is read by asking a program
// that may never answer (labelMayHang) is read off the windows' thread once
// the drives are listed, and is empty until it comes; every other label is
// read as the row is drawn (driveLabel).
class APPCONTROLS_EXPORT DriveLabels : public QObject {
    Q_OBJECT
public:
    explicit DriveLabels(QObject* parent = nullptr);
    ~DriveLabels() override;

    // The drives are listed anew: the slow labels are read again.
    void reset(const QStringList& drives);
    QString label(const QString& drive) const;
    // Whether a slow label is still being read.
    bool pending() const;

signals:
    void labelRead();

private:
    DetachedWork* m_work;
    QSet<QString> m_slow;
    QHash<QString, QString> m_read;
};

} // namespace appcontrols::listbox
