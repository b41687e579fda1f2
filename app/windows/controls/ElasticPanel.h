#pragma once

#include "app/windows/controls/ColourControl.h"

#include <QHash>
#include <QPointer>
#include <QRectF>

namespace tessivane::windows {

// A container that keeps every control placed in it in proportion: when it
// is resized, each child's left, top, right and bottom edges move to the
// same fractions of the new size as they had of the size the container was
// laid out at. With "Align" 5 it also fills its parent (the window or page it
// sits on) and follows its resizes.
//
// A child moved or resized by someone else is taken at its new place: its
// proportions are read again from where it stands.
class ElasticPanel : public ColourControl {
    Q_OBJECT
    Q_PROPERTY(short Align READ Align WRITE setAlign)
public:
    // The background of a new control and of a bag without one.
    static constexpr host::OleColour DefaultBackColor = host::SysColour::ButtonFace;

    explicit ElasticPanel(QWidget* parent = nullptr);

    short Align() const { return m_align; }
    void setAlign(short align);

    static constexpr short AlignNone = 0;
    static constexpr short AlignFill = 5;

    // The size the children's places were laid out for.
    QSize designSize() const { return m_designSize; }

    void initProperties() override;
    void readProperties(const host::PropertyBag& bag) override;
    void writeProperties(host::PropertyBag& bag) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Placement {
        QRectF design;  // in the design size's pixels
        QRect assigned; // where it was last put
    };
    struct Properties; // the property rows, in bag order
    static const Properties& properties();
    void fillParent();
    void placeChildren();

    short m_align = AlignNone;
    QSize m_designSize;
    QSize m_placedFor; // the size the children stand in now
    QHash<QWidget*, Placement> m_placements;
};

// `design` (in a container of `designSize`) scaled into a container of
// `size`: each edge keeps its fraction, rounded to the nearest pixel, so
// neighbours that touched still touch.
QRect proportionalRect(const QRectF& design, const QSize& designSize, const QSize& size);
// The inverse: where `placed` (in a container of `size`) stands in the
// container's design size.
QRectF designRect(const QRect& placed, const QSize& designSize, const QSize& size);

} // namespace tessivane::windows
