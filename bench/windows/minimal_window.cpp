// The yardstick for start-up: the least a Qt widgets program does to show
// one window of the main window's size, timed to its first paint.

#include "FirstPaint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    constexpr int Width = 359; // the main window's client size in pixels
    constexpr int Height = 281;
    QWidget window;
    window.resize(Width, Height);
    QuitAtFirstPaint quit;
    window.installEventFilter(&quit);
    window.show();
    return QApplication::exec();
}
