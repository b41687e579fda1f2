/*
 * Finds a data file by trying the installed data path relative to the program folder, then the
 * program folder itself. The second overload passes the running program's folder.
 */
#include "app/windows/DataFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tessivane::windows {

QString DataFilePath(const QString& programFolder, const QString& name)
{
    const QDir program(programFolder);
    // cleanPath folds the relative steps of the joined path into one plain path.
    const QString installed = QDir::cleanPath(program.filePath(QStringLiteral(TESSIVANE_DATA_FROM_BIN "/") + name));
    if (QFileInfo::exists(installed))
        return installed;
    const QString beside = program.filePath(name);
    return QFileInfo::exists(beside) ? beside : installed;
}

QString DataFilePath(const QString& name) { return DataFilePath(QCoreApplication::applicationDirPath(), name); }

} // namespace tessivane::windows
