// Renders numeric displays and wheels in each shape and state side by side,
// for a look by eye. Not a test.
//   facetkit_numeric_wheel_sheet out.png [zoom]
#include "SheetProgram.h"
#include "facetkit/qelNUMERIC.h"
#include "facetkit/qelWHEEL.h"

#include "host/SystemColours.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <functional>

namespace {

struct Cell {
    const char* name;
    std::function<QWidget*(QWidget*)> make;
};

qelNUMERIC* numeric(QWidget* form, qelNUMERIC::eNumShape shape, const std::function<void(qelNUMERIC*)>& set)
{
    // Each display is a child of form, so form's destructor deletes it when main returns; the
    // size, font, shape and value set here are common to every cell.
    auto* n = new qelNUMERIC(form);
    n->setObjectName(QStringLiteral("numSheet"));
    n->initProperties();
    n->show();
    n->resize(170, 48);
    n->setFont(QFont(QStringLiteral("Liberation Sans"), 15));
    n->setAppearance(shape);
    // The value has more digits than the display shows; the per-cell lambda runs after it and may
    // replace it, as the hexadecimal cell does with 255.
    n->setValue(3.14159265);
    set(n);
    return n;
}

// The widest caption of each status label.
void widestCaptions(qelNUMERIC* n)
{
    n->setFixDecimals(14);
    n->setActiveFormat(qelNUMERIC::Scientific);
    n->setActiveAngle(qelNUMERIC::Gradians);
    n->setActiveTrigonometry(qelNUMERIC::Hyperbolic);
}

qelWHEEL* wheel(QWidget* form, QSize size, const std::function<void(qelWHEEL*)>& set)
{
    auto* w = new qelWHEEL(form);
    w->setObjectName(QStringLiteral("whlSheet"));
    w->show();
    w->resize(size);
    // Two-colour use is off by default, so only the cell that sets Always shows it.
    w->setBiColourUsage(qelWHEEL::Never);
    set(w);
    return w;
}

} // namespace

int main(int argc, char** argv)
{
    // The platform plugin is chosen when QApplication is constructed, so this must come first;
    // offscreen lets the sheet render without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // out carries what saveSheet needs; the literal is the path used when the command line gives
    // none.
    const facetkit_test::SheetOutput out = facetkit_test::startSheet(argc, argv, "/tmp/numeric_wheel_sheet.png");

    QWidget form;
    form.resize(400, 400);
    // The form is shown so that its shown children are visible and grab renders them.
    form.show();
    QList<QList<QWidget*>> rows;
    // There is one row per frame shape, each with the same eight display states, so a state can be
    // compared down its column.
    for (qelNUMERIC::eNumShape shape : {qelNUMERIC::eNumShape::Rectangular, qelNUMERIC::eNumShape::RoundedRectangle,
                                        qelNUMERIC::eNumShape::Capsule}) {
        rows << QList<QWidget*>{
            numeric(&form, shape, [](qelNUMERIC*) {}),
            numeric(&form, shape,
                    [](qelNUMERIC* n) {
                        n->setActiveFormat(qelNUMERIC::Fixed);
                        n->setStatusPosition(qelNUMERIC::Above);
                    }),
            numeric(&form, shape,
                    [](qelNUMERIC* n) {
                        n->setValue(255);
                        n->setActiveBase(qelNUMERIC::Hexadecimal);
                    }),
            numeric(&form, shape,
                    [](qelNUMERIC* n) {
                        n->setStatusPosition(qelNUMERIC::NoStatus);
                        n->setDropShadow(false);
                    }),
            numeric(&form, shape, [](qelNUMERIC* n) { n->setEnabled(false); }),
            numeric(&form, shape, [](qelNUMERIC* n) { n->setNumericText(QStringLiteral("1234567890123456789")); }),
            numeric(&form, shape,
                    [](qelNUMERIC* n) {
                        widestCaptions(n);
                        n->setStatusPosition(qelNUMERIC::Above);
                    }),
            numeric(&form, shape,
                    [](qelNUMERIC* n) {
                        widestCaptions(n);
                        n->resize(110, 30);
                    }),
        };
    }
    using Buttons = qelWHEEL::eBTNShape;
    // There is one row per button shape with five wheels; the last one, 24 by 150, stands upright.
    for (Buttons buttons :
         {Buttons::CircularButtons, Buttons::SquareButtons, Buttons::RoundedSquareButtons, Buttons::NoButtons}) {
        rows << QList<QWidget*>{
            wheel(&form, QSize(170, 22), [buttons](qelWHEEL* w) { w->setButtonShape(buttons); }),
            wheel(&form, QSize(170, 22),
                  [buttons](qelWHEEL* w) {
                      w->setButtonShape(buttons);
                      w->setFrameShape(qelWHEEL::eWHLShape::Capsule);
                      w->setHideNotches(true);
                  }),
            wheel(&form, QSize(170, 22),
                  [buttons](qelWHEEL* w) {
                      w->setButtonShape(buttons);
                      w->setWheelElapsed(0x00E0A060);
                      w->setBiColourUsage(qelWHEEL::Always);
                      w->setValue(25);
                  }),
            wheel(&form, QSize(170, 22),
                  [buttons](qelWHEEL* w) {
                      w->setButtonShape(buttons);
                      w->setBackColour(0x0080C0E0);
                      w->setFrameShape(qelWHEEL::eWHLShape::Rectangular);
                  }),
            wheel(&form, QSize(24, 150), [buttons](qelWHEEL* w) { w->setButtonShape(buttons); }),
        };
    }

    // Columns step by 180 pixels, while each row takes the height of its tallest widget plus 10.
    const QSize cell(180, 160);
    int width = 0, height = 0;
    for (const auto& row : rows) {
        // The width comes from the longest row: eight displays times 180 is 1440.
        width = std::max(width, int(row.size()) * cell.width());
        int tallest = 0;
        for (QWidget* w : row)
            tallest = std::max(tallest, w->height());
        height += tallest + 10;
    }
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(QColor(0, 96, 96));
    QPainter p(&sheet);
    // Starting at 5 leaves a margin, which the 10 added per row in the sizing loop pays for.
    int y = 5;
    for (const auto& row : rows) {
        int x = 5, tallest = 0;
        for (QWidget* w : row) {
            // Pending events are handled before each grab, so the setters' layout and paint
            // changes reach the picture.
            QApplication::processEvents();
            p.drawImage(x, y, w->grab().toImage());
            x += cell.width();
            tallest = std::max(tallest, w->height());
        }
        y += tallest + 10;
    }
    // The painter must finish before the image is saved.
    p.end();
    return facetkit_test::saveSheet(sheet, out);
}
