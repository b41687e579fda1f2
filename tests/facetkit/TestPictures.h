#pragma once
#include <QImage>
#include <QPainter>

namespace facetkit_test {

// A 16 x 16 test picture on the default transparent colour (192,192,192):
// a filled diamond in `ink` with a white dot in its middle.
inline QImage testPicture(QColor ink = QColor(200, 0, 0))
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(QColor(192, 192, 192));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const QPoint diamond[] = {{8, 1}, {15, 8}, {8, 15}, {1, 8}};
    p.drawPolygon(diamond, 4);
    p.setBrush(Qt::white);
    p.drawRect(6, 6, 4, 4);
    return img;
}

} // namespace facetkit_test
