#pragma once

#include <QImage>
#include <QString>

// The help window's pictures, drawn in code: examples of the file manager's
// menu and of dropping on the program's icon, the About page's heading, and
// the frame that turns a rendered window into a screenshot.
namespace tessivane::art {

// A file manager's context menu opened on a file (or, with `folder`, on a
// folder), the command that shreds it highlighted.
QImage contextMenuExample(QSize size, bool folder);

// Files and a folder being dragged onto the program's icon.
QImage dropExample(QSize size);

// The About page's heading: the icon and the program's name on `background`.
QImage aboutHeading(QSize size, QRgb background);

// A window's client picture inside a frame with a title bar (icon and
// caption), as a screenshot shows it; scaled down, smoothly, when it would
// not fit into `fit`.
QImage windowPicture(const QImage& client, const QString& caption, const QImage& icon, QSize fit);

// Title bar and border of windowPicture, in pixels.
inline constexpr int TitleBarHeight = 22;
inline constexpr int FrameWidth = 3;

} // namespace tessivane::art
