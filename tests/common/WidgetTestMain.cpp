/*
 * Runs the widget tests under one fixed setup: offscreen platform unless one is set, Fusion style,
 * a fixed palette, font substitutions and a 9-point default font.
 */
#include "host/Fonts.h"
#include "host/SystemColours.h"

#include <QApplication>
#include <QFont>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Set before QApplication is built, since it picks its platform then; a platform already set
    // is kept.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    host::applyFixedPalette();
    host::installFontSubstitutions();
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 9));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
