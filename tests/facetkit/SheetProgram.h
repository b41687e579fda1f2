#pragma once
#include "host/Fonts.h"
#include "host/SystemColours.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QString>

namespace facetkit_test {

// What the sheet programs share: the fixed look every picture is drawn
// with, where the sheet goes (argument 1) and its zoom (argument 2).
struct SheetOutput {
    QString file;
    int zoom = 1;
};

// Call right after the application is made (offscreen).
inline SheetOutput startSheet(int argc, char** argv, const char* defaultFile)
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    host::applyFixedPalette();
    host::installFontSubstitutions();
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 9));
    SheetOutput out;
    out.file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString::fromLatin1(defaultFile);
    out.zoom = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1;
    return out;
}

// The program's exit status: 0 when the sheet was saved.
inline int saveSheet(QImage sheet, const SheetOutput& out)
{
    if (out.zoom > 1)
        sheet = sheet.scaled(sheet.size() * out.zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return sheet.save(out.file) ? 0 : 1;
}

} // namespace facetkit_test
