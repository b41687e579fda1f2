// Renders bevel buttons in each shape and state side by side, clipped to
// their window regions, for a look by eye. Not a test.
#include "SheetProgram.h"
#include "TestPictures.h"
#include "facetkit/qelBUTTON.h"

#include "host/SystemColours.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace {

// Each column applies hover, then press, then disabling to its button before the image is taken;
// picture looks swap the caption for the two test pictures.
struct Look {
    const char* name;
    bool hover, pressed, disabled, picture;
};

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is constructed, since the platform plugin is picked then; the sheet
    // renders without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const facetkit_test::SheetOutput out = facetkit_test::startSheet(argc, argv, "/tmp/facetkit_sheet.png");

    const Look looks[] = {{"normal", false, false, false, false},   {"hover", true, false, false, false},
                          {"pressed", false, true, false, false},   {"disabled", false, false, true, false},
                          {"picture", false, false, false, true},   {"pic hover", true, false, false, true},
                          {"pic pressed", true, true, false, true}, {"pic disabled", false, false, true, true}};
    using Shape = qelBUTTON::eShape;
    const Shape shapes[] = {Shape::Rectangular, Shape::Circular, Shape::RoundedRectangle, Shape::Capsule};
    const QSize cell(100, 60);
    // Eight looks by four shapes of 100 x 60 cells give 800 x 240 pixels; the teal fill shows
    // wherever a button's mask leaves its cell bare.
    QImage sheet(cell.width() * int(std::size(looks)), cell.height() * int(std::size(shapes)), QImage::Format_RGB32);
    sheet.fill(QColor(0, 96, 96));

    // The buttons are children of a shown form, so that showing them, cursor moves and mouse
    // events reach them.
    QWidget form;
    form.setObjectName(QStringLiteral("frmSheet"));
    form.resize(200, 200);
    form.show();
    for (int row = 0; row < int(std::size(shapes)); ++row) {
        for (int col = 0; col < int(std::size(looks)); ++col) {
            const Look& look = looks[col];
            auto* b = new qelBUTTON(&form);
            b->setObjectName(QStringLiteral("btnSheet"));
            b->initProperties();
            // Circular buttons get a 48 x 48 square, every other shape 90 x 28.
            b->setGeometry(10, 10, shapes[row] == Shape::Circular ? 48 : 90, shapes[row] == Shape::Circular ? 48 : 28);
            b->setAppearance(shapes[row]);
            b->setCaption(look.picture ? QString() : QStringLiteral("&Delete"));
            if (look.picture) {
                b->setPicture(facetkit_test::testPicture());
                b->setPictureHover(facetkit_test::testPicture(QColor(0, 140, 0)));
            }
            b->show();
            if (look.hover) {
                // The real cursor moves to the button's centre and pending events are processed,
                // so the move is handled before the image is read.
                QCursor::setPos(b->mapToGlobal(QPoint(b->width() / 2, b->height() / 2)));
                QApplication::processEvents();
            }
            if (look.pressed) {
                const QPointF at(b->width() / 2.0, b->height() / 2.0);
                // A press with no release, so the button is still down when its image is read;
                // "pic pressed" also hovers first.
                QMouseEvent press(QEvent::MouseButtonPress, at, b->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                                  Qt::NoModifier);
                QApplication::sendEvent(b, &press);
            }
            if (look.disabled)
                b->setEnabled(false);
            QPainter p(&sheet);
            // Centres the button in its cell: column 1 with a 90 x 28 button gives x = 100 + 5 =
            // 105 and, in row 0, y = 16.
            const QPoint at(col * cell.width() + (cell.width() - b->width()) / 2,
                            row * cell.height() + (cell.height() - b->height()) / 2);
            // Clips to the mask moved to the cell, or to the whole rectangle when there is no
            // mask, so corners outside a round shape keep the sheet's fill.
            p.setClipRegion(b->mask().isEmpty() ? QRegion(b->rect()).translated(at) : b->mask().translated(at));
            p.drawImage(at, b->image());
            p.end();
            // The cursor leaves before the next button is made, so it does not start out hovered.
            QCursor::setPos(QPoint(-100, -100));
            delete b;
        }
    }
    return facetkit_test::saveSheet(sheet, out);
}
