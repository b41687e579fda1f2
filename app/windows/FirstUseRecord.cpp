/*
 * Keeps a first-use marker as a file named first-use in a folder fixed at construction. Checking
 * is a test for the file's existence, and marking writes it once. An empty folder makes the check
 * report unused and the marking do nothing.
 */
#include "app/windows/FirstUseRecord.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace tessivane::windows {

namespace {
constexpr char RecordName[] = "first-use";
}

// ~/.config/tessivane: named here, not after the application's name, which
// is the windows' class ("Tessivane").
QString FirstUseRecord::defaultFolder()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config.isEmpty() ? QString() : QDir(config).filePath(QStringLiteral("tessivane"));
}

QString FirstUseRecord::filePath() const { return QDir(m_folder).filePath(QLatin1String(RecordName)); }

bool FirstUseRecord::usedBefore() const { return !m_folder.isEmpty() && QFile::exists(filePath()); }

void FirstUseRecord::markUsed() const
{
    // An existing record is never rewritten, and mkpath first creates every folder the file needs.
    if (m_folder.isEmpty() || usedBefore())
        return;
    QDir().mkpath(m_folder);
    QFile f(filePath());
    // A failed open is ignored.
    if (f.open(QIODevice::WriteOnly))
        f.write("used\n");
}

} // namespace tessivane::windows
