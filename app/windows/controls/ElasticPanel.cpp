/*
 * Scales a container's direct child widgets so each edge keeps its fraction of the container's
 * size. The first resize records the design size; later resizes map each child's design rectangle
 * to the new size, reading that rectangle again first when the child's geometry differs from the
 * one last assigned. With Align 5 the panel also takes its parent's rectangle, following the
 * parent through an event filter installed in the constructor.
 */
#include "app/windows/controls/ElasticPanel.h"

#include "host/PropertyTable.h"

#include <QChildEvent>
#include <QPainter>
#include <QResizeEvent>
#include <cmath>

namespace tessivane::windows {

namespace {

int nearest(double v) { return static_cast<int>(std::lround(v)); }
} // namespace

QRect proportionalRect(const QRectF& design, const QSize& designSize, const QSize& size)
{
    // Before a design size is known, the rectangle is returned unscaled.
    if (designSize.isEmpty())
        return design.toRect();
    const double sx = static_cast<double>(size.width()) / designSize.width();
    const double sy = static_cast<double>(size.height()) / designSize.height();
    const int left = nearest(design.left() * sx);
    const int top = nearest(design.top() * sy);
    // Edges are scaled, not width and height, so touching neighbours stay touching. Example:
    // designed 200 wide, now 300: children at 0 to 100 and 100 to 200 become 0 to 150 and 150 to
    // 300.
    const int right = nearest((design.left() + design.width()) * sx);
    const int bottom = nearest((design.top() + design.height()) * sy);
    return QRect(left, top, right - left, bottom - top);
}

QRectF designRect(const QRect& placed, const QSize& designSize, const QSize& size)
{
    if (size.isEmpty() || designSize.isEmpty())
        return QRectF(placed);
    const double sx = static_cast<double>(designSize.width()) / size.width();
    const double sy = static_cast<double>(designSize.height()) / size.height();
    return QRectF(placed.x() * sx, placed.y() * sy, placed.width() * sx, placed.height() * sy);
}

ElasticPanel::ElasticPanel(QWidget* parent) : ColourControl(parent, DefaultBackColor)
{
    // The filter is installed only on the parent given here.
    if (parent)
        parent->installEventFilter(this);
}

// In bag order; an equal value changes nothing.
struct ElasticPanel::Properties : host::PropertyTable<ElasticPanel> {
    Properties() : PropertyTable(host::EqualValue::Ignore) {}

    Inherited<ColourControl> BackColor{*this, lookRows().BackColor};
    Row<std::int16_t> Align{*this, "Align", &Self::m_align, AlignNone, &Self::fillParent};
};

const ElasticPanel::Properties& ElasticPanel::properties() { return host::propertyTable<Properties>(); }

void ElasticPanel::setAlign(short align) { properties().Align.set(*this, align); }

void ElasticPanel::initProperties() { properties().initialise(*this); }
void ElasticPanel::readProperties(const host::PropertyBag& bag) { properties().read(*this, bag); }

void ElasticPanel::writeProperties(host::PropertyBag& bag) const { properties().write(*this, bag); }

void ElasticPanel::fillParent()
{
    // Run as the Align row's change action and on each resize of the watched parent.
    if (m_align == AlignFill && parentWidget())
        setGeometry(parentWidget()->rect());
}

bool ElasticPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        fillParent();
    return HostedControl::eventFilter(watched, event);
}

bool ElasticPanel::event(QEvent* event)
{
    if (event->type() == QEvent::ChildRemoved) {
        // A child being destroyed is a QWidget no more: compared as the
        // QObject it still is, never cast down.
        const QObject* child = static_cast<QChildEvent*>(event)->child();
        // Dropping the entry keeps a later widget at the same address from taking over the old
        // placement.
        m_placements.removeIf([child](const auto& entry) { return static_cast<const QObject*>(entry.key()) == child; });
    }
    return HostedControl::event(event);
}

void ElasticPanel::resizeEvent(QResizeEvent*)
{
    // The first size is the one the layout placed the children for.
    if (m_designSize.isEmpty()) {
        m_designSize = size();
        // The children already stand at this size, so the next resize reads their design
        // rectangles against it.
        m_placedFor = size();
        return;
    }
    placeChildren();
}

void ElasticPanel::placeChildren()
{
    const auto children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (child->isWindow())
            continue;
        auto it = m_placements.find(child);
        // A child never placed, or moved since, has its design rectangle read from where it stands
        // at the size the children were last placed for.
        if (it == m_placements.end() || child->geometry() != it->assigned) {
            const QRectF design = designRect(child->geometry(), m_designSize, m_placedFor);
            it = m_placements.insert(child, {design, {}});
        }
        // Always scaled from the design rectangle, so rounding does not add up over many resizes.
        it->assigned = proportionalRect(it->design, m_designSize, size());
        child->setGeometry(it->assigned);
    }
    m_placedFor = size();
}

void ElasticPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), host::toQColor(m_backColor));
}

} // namespace tessivane::windows
