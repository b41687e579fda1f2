#include "host/Fonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>

namespace host {
namespace {

constexpr const char* Tahoma = "Tahoma";
// fonts-wine keeps its faces outside fontconfig's folders, beside faces of
// its own named "MS Sans Serif", "System" and the like that must not stand
// in for ours: only this one file is taken, for this program alone.
constexpr const char* PackagedTahoma = "/usr/share/wine/fonts/tahoma.ttf";

void addPackagedTahoma()
{
    if (QFontDatabase::hasFamily(QString::fromLatin1(Tahoma))) // the face itself, or already added
        return;
    const QString file = QString::fromLatin1(PackagedTahoma);
    if (QFile::exists(file))
        QFontDatabase::addApplicationFont(file);
}

} // namespace

void installFontSubstitutions()
{
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
    // A substitute is only asked for when the face itself is missing.
    addPackagedTahoma();
    QFont::insertSubstitution(QString::fromLatin1(Tahoma), QStringLiteral("Liberation Sans"));
}

} // namespace host
