/*
 * Turns counts into translated phrases. Each public function hands a singular and a plural source
 * text, both marked for extraction, to one helper that picks between them by the count. The pair
 * phrase joins the file and folder phrases.
 */
#include "app/windows/CountedWords.h"

#include <QCoreApplication>

namespace tessivane::windows {

namespace {
// Singular and plural in full, so that each language words both its own way.
QString counted(std::size_t n, const char* one, const char* many)
{
    // Only exactly 1 takes the singular, which has no placeholder and gets no arg; 0 takes the
    // plural, so it reads "0 files".
    return n == 1 ? QCoreApplication::translate("CountedWords", one)
                  : QCoreApplication::translate("CountedWords", many).arg(n);
}
} // namespace

QString countedFiles(std::size_t n)
{
    return counted(n, QT_TRANSLATE_NOOP("CountedWords", "1 file"), QT_TRANSLATE_NOOP("CountedWords", "%1 files"));
}

QString countedFolders(std::size_t n)
{
    return counted(n, QT_TRANSLATE_NOOP("CountedWords", "1 folder"), QT_TRANSLATE_NOOP("CountedWords", "%1 folders"));
}

QString countedItems(std::size_t n)
{
    return counted(n, QT_TRANSLATE_NOOP("CountedWords", "1 item"), QT_TRANSLATE_NOOP("CountedWords", "%1 items"));
}

QString countedFilesAndFolders(const ShredTally& tally)
{
    // With 12 files and 3 folders, "%1 and %2" is filled with "12 files" and "3 folders"; the
    // joining words are translated on their own.
    if (tally.files > 0 && tally.folders > 0)
        return QCoreApplication::translate("CountedWords", "%1 and %2")
            .arg(countedFiles(tally.files), countedFolders(tally.folders));
    if (tally.files > 0)
        return countedFiles(tally.files);
    if (tally.folders > 0)
        return countedFolders(tally.folders);
    return {};
}

} // namespace tessivane::windows
