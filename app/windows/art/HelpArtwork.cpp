/*
 * Paints the help window's pictures with QPainter. It draws a file manager's context menu over a
 * file or a folder, a selection being dragged onto the program's icon, the About heading, and a
 * window frame with a title bar around a client image. drawItem provides the file and folder
 * shapes that both examples use, and icon() from Artwork provides the program's icon. Most
 * placement uses fixed pixel offsets rather than scaling with the image size.
 */
#include "app/windows/art/HelpArtwork.h"

#include "app/windows/art/Artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tessivane::art {

namespace {

constexpr QRgb DesktopColour = qRgb(236, 240, 246);
constexpr QRgb PageColour = qRgb(255, 255, 255);
constexpr QRgb MenuColour = qRgb(252, 252, 252);
constexpr QRgb MenuEdge = qRgb(150, 156, 168);
constexpr QRgb MenuText = qRgb(30, 30, 36);
constexpr QRgb HighlightColour = qRgb(58, 96, 188);
constexpr QRgb HighlightText = qRgb(255, 255, 255);
constexpr QRgb FolderColour = qRgb(236, 190, 80);
constexpr QRgb FolderEdge = qRgb(170, 124, 30);
constexpr QRgb SheetEdge = qRgb(120, 120, 130);
constexpr QRgb ArrowColour = qRgb(58, 96, 188);
constexpr QRgb TitleLeft = qRgb(40, 62, 140);
constexpr QRgb TitleRight = qRgb(98, 130, 210);
constexpr QRgb FrameColour = qRgb(190, 196, 210);
constexpr int MenuRowPixels = 17;
constexpr int TextPixels = 11;

QFont uiFont(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// A sheet of paper with a folded corner, or a folder, `s` pixels high.
void drawItem(QPainter& p, QPointF at, double s, bool folder)
{
    // Saving and restoring keeps the translation and the antialiasing switched on here from
    // leaking into whatever the caller draws next. The menus drawn after an item stay
    // unantialiased.
    p.save();
    p.translate(at);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (folder) {
        p.setPen(QPen(QColor(FolderEdge), 1.0));
        p.setBrush(QColor(FolderColour));
        QPainterPath tab;
        // The tab is drawn first and the body, starting 0.15 s lower, covers most of it, so only
        // the tab's top shows. For s = 30 the tab is 13.5×9 and the body 33×24.
        tab.addRoundedRect(QRectF(0, 0, s * 0.45, s * 0.3), 2, 2);
        p.drawPath(tab);
        p.drawRoundedRect(QRectF(0, s * 0.15, s * 1.1, s * 0.8), 2, 2);
    } else {
        p.setPen(QPen(QColor(SheetEdge), 1.0));
        p.setBrush(Qt::white);
        // For s = 30 the sheet is 23.4 wide with a 7.5-pixel corner cut. The two lines after the
        // outline draw the fold's crease.
        const double w = s * 0.78;
        QPolygonF sheet;
        sheet << QPointF(0, 0) << QPointF(w - s * 0.25, 0) << QPointF(w, s * 0.25) << QPointF(w, s) << QPointF(0, s);
        p.drawPolygon(sheet);
        p.drawLine(QPointF(w - s * 0.25, 0), QPointF(w - s * 0.25, s * 0.25));
        p.drawLine(QPointF(w - s * 0.25, s * 0.25), QPointF(w, s * 0.25));
        p.setPen(QPen(QColor(150, 170, 210), 1.0));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(s * 0.14, s * (0.42 + i * 0.14)), QPointF(w - s * 0.14, s * (0.42 + i * 0.14)));
    }
    p.restore();
}

} // namespace

QImage contextMenuExample(QSize size, bool folder)
{
    // On the help page's white; the folder's example keeps its top free for
    // the text and the note drawn over it.
    QImage img(size, QImage::Format_RGB32);
    img.fill(PageColour);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    // The item that was right-clicked, with its name.
    const double itemSize = 30;
    // The folder sits lower, at 34 instead of 12, which leaves the top of its picture free.
    const double itemTop = folder ? 34 : 12;
    drawItem(p, QPointF(12, itemTop), itemSize, folder);
    p.setFont(uiFont(TextPixels));
    p.setPen(QColor(MenuText));
    p.drawText(QRectF(0, itemTop + itemSize + 3, 62, 14), Qt::AlignHCenter,
               folder ? QStringLiteral("Photos") : QStringLiteral("letter.odt"));

    // Empty strings stand for separator lines.
    const QStringList rows =
        folder ? QStringList{QStringLiteral("Open"), QString(), QStringLiteral("Shred Folder And Contents"), QString(),
                             QStringLiteral("Properties")}
               : QStringList{QStringLiteral("Open"),
                             QStringLiteral("Open With..."),
                             QString(),
                             QStringLiteral("Shred File"),
                             QString(),
                             QStringLiteral("Properties")};
    // The index of the shred command in each list, counting separators.
    const int highlighted = folder ? 2 : 3;
    const int left = folder ? 58 : 64;
    const int top = folder ? 48 : 22;
    // Menu height is 6, plus 17 per row, plus 5 per separator. The file menu gives 6 + 68 + 10 =
    // 84, the folder menu 6 + 51 + 10 = 67. Either is cut off 4 pixels above the bottom of the
    // image.
    int menuHeight = 6;
    for (const QString& r : rows)
        menuHeight += r.isEmpty() ? 5 : MenuRowPixels;
    const QRect menu(left, top, size.width() - left - 4, std::min(size.height() - top - 4, menuHeight));
    p.setPen(QColor(MenuEdge));
    p.setBrush(QColor(MenuColour));
    // Shrinking by one pixel keeps the right and bottom edges of the outline inside the menu
    // rectangle.
    p.drawRect(menu.adjusted(0, 0, -1, -1));
    int y = menu.top() + 3;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].isEmpty()) {
            p.setPen(QColor(MenuEdge));
            p.drawLine(menu.left() + 6, y + 2, menu.right() - 6, y + 2);
            y += 5;
            continue;
        }
        const QRect row(menu.left() + 2, y, menu.width() - 4, MenuRowPixels);
        if (i == highlighted) {
            p.fillRect(row, QColor(HighlightColour));
            p.setPen(QColor(HighlightText));
            p.setFont(uiFont(TextPixels, true));
        } else {
            p.setPen(QColor(MenuText));
            p.setFont(uiFont(TextPixels));
        }
        p.drawText(row.adjusted(8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, rows[i]);
        y += MenuRowPixels;
    }
    // The pointer resting on the command.
    p.setRenderHint(QPainter::Antialiasing, true);
    // The tip lands inside the highlighted row. For the file, top 22 + 3 + 44.2 + 5 gives y 74.2,
    // inside "Shred File" at 64–81. For the folder, 48 + 3 + 22.1 + 5 gives y 78.1, inside 73–90.
    const QPointF tip(menu.left() + menu.width() * 0.7, menu.top() + 3 + MenuRowPixels * (folder ? 1.3 : 2.6) + 5);
    QPolygonF pointer;
    // The seven points trace an arrow pointer with its tip at tip.
    pointer << tip << tip + QPointF(0, 14) << tip + QPointF(4, 10) << tip + QPointF(7, 16) << tip + QPointF(9, 15)
            << tip + QPointF(6, 9) << tip + QPointF(11, 9);
    p.setPen(QPen(Qt::black, 1.0));
    p.setBrush(Qt::white);
    p.drawPolygon(pointer);
    return img;
}

QImage dropExample(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(DesktopColour);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // Items are at most 40 pixels high and at most half the image height. They are centred
    // vertically, then raised 6 pixels to leave room for the name under the icon.
    const double s = std::min(40.0, size.height() * 0.5);
    const double y = (size.height() - s) / 2.0 - 6;

    // A selection of two files and a folder, framed as selected.
    drawItem(p, QPointF(14, y), s, false);
    drawItem(p, QPointF(14 + s, y + 6), s, false);
    drawItem(p, QPointF(14 + 2 * s, y), s * 0.9, true);
    p.setPen(QPen(QColor(HighlightColour), 1.0, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // The dotted frame leaves a margin of about 6 pixels around all three items, whose left edges
    // are 14, 14 + s and 14 + 2s.
    p.drawRect(QRectF(8, y - 6, 3 * s + 18, s + 18));

    // The drag, as a dashed arrow.
    const double iconSize = std::min(64.0, size.height() - 20.0);
    const QPointF from(3 * s + 36, size.height() / 2.0);
    // The arrow runs from 10 pixels right of the selection frame to just left of the icon. The
    // head's tip, 8 beyond to, stops 8 pixels short of the icon's left edge at width - iconSize -
    // 24.
    const QPointF to(size.width() - iconSize - 40, size.height() / 2.0);
    p.setPen(QPen(QColor(ArrowColour), 2.0, Qt::DashLine));
    p.drawLine(from, to);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(ArrowColour));
    QPolygonF head;
    head << to + QPointF(8, 0) << to + QPointF(-4, -7) << to + QPointF(-4, 7);
    p.drawPolygon(head);

    // The program's icon on the desktop, with its name.
    const QImage programIcon = icon(static_cast<int>(iconSize));
    const QPointF iconAt(size.width() - iconSize - 24, (size.height() - iconSize) / 2.0 - 6);
    p.drawImage(iconAt, programIcon);
    p.setFont(uiFont(TextPixels));
    p.setPen(QColor(MenuText));
    p.drawText(QRectF(iconAt.x() - 10, iconAt.y() + iconSize, iconSize + 20, 14), Qt::AlignHCenter,
               QStringLiteral("Tessivane"));
    return img;
}

QImage aboutHeading(QSize size, QRgb background)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(background);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // The icon is the height less 16, capped at 88, and centred vertically at the left. The text
    // area starts 8 pixels to its right.
    const int iconSize = std::min(size.height() - 16, 88);
    p.drawImage(QPoint(8, (size.height() - iconSize) / 2), icon(iconSize));
    const QRect words(iconSize + 16, 0, size.width() - iconSize - 20, size.height());
    QFont name = uiFont(30, true);
    p.setFont(name);
    p.setPen(Qt::white);
    // The name is centred in the upper three quarters and the subtitle in the part below the top
    // third, so the two lines sit one above the other.
    p.drawText(words.adjusted(0, 0, 0, -size.height() / 4), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Tessivane"));
    p.setFont(uiFont(12));
    p.setPen(QColor(220, 230, 250));
    p.drawText(words.adjusted(2, size.height() / 3, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Deletes files for good"));
    return img;
}

QImage windowPicture(const QImage& client, const QString& caption, const QImage& windowIcon, QSize fit)
{
    // The frame borders the left, right and bottom sides. The title bar's height already includes
    // the top border, so the client is drawn at (FrameWidth, TitleBarHeight).
    const QSize outer(client.width() + 2 * FrameWidth, client.height() + TitleBarHeight + FrameWidth);
    QImage img(outer, QImage::Format_RGB32);
    img.fill(FrameColour);
    QPainter p(&img);
    QLinearGradient title(0, 0, outer.width(), 0);
    title.setColorAt(0.0, QColor(TitleLeft));
    title.setColorAt(1.0, QColor(TitleRight));
    // The gradient fills the 19 pixels between the top border and the client, matching the
    // client's width.
    p.fillRect(QRect(FrameWidth, FrameWidth, client.width(), TitleBarHeight - FrameWidth), title);
    // The icon fits the title strip with 2 pixels to spare on each side: 22 - 3 - 4 = 15 pixels.
    const int iconSize = TitleBarHeight - FrameWidth - 4;
    if (!windowIcon.isNull())
        p.drawImage(QRect(FrameWidth + 2, FrameWidth + 2, iconSize, iconSize),
                    windowIcon.scaled(iconSize, iconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(uiFont(TextPixels + 1, true));
    p.setPen(Qt::white);
    p.drawText(QRect(FrameWidth + iconSize + 8, FrameWidth, client.width() - iconSize - 8, TitleBarHeight - FrameWidth),
               Qt::AlignLeft | Qt::AlignVCenter, caption);
    p.drawImage(FrameWidth, TitleBarHeight, client);
    p.setPen(QColor(MenuEdge));
    p.setBrush(Qt::NoBrush);
    p.drawRect(img.rect().adjusted(0, 0, -1, -1));
    p.end();
    // A picture that fits is returned at full size and is never enlarged. For example, a 400×300
    // client gives 406×325, which for a fit of 300×300 is scaled down to about 300×240.
    if (outer.width() <= fit.width() && outer.height() <= fit.height())
        return img;
    return img.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace tessivane::art
