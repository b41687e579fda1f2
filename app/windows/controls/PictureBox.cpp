#include "app/windows/controls/PictureBox.h"

#include "host/PropertyTable.h"

#include <QPainter>

namespace tessivane::windows {

PictureBox::PictureBox(QWidget* parent) : HostedControl(parent) {}

// In bag order; an equal value changes nothing. The picture kept with the
// window shows; without one, the picture the source names.
const host::PropertyTable<PictureBox>& PictureBox::properties()
{
    using Self = PictureBox;
    const auto none = [](const Self&) { return QImage(); };
    const auto empty = [](const Self&) { return QString(); };
    return host::propertyTable<Self>([&](host::PropertyTable<Self>& t) {
        t.onEqualValue(host::EqualValue::Ignore)
            .accessor<QImage, host::Picture>(
                "Picture", [](const Self& c) { return c.m_picture; }, [](Self& c, const QImage& p) { c.m_picture = p; },
                none, none, &Self::redraw)
            .accessor<QString>(
                "Source", [](const Self& c) { return c.m_source; }, [](Self& c, const QString& s) { c.loadSource(s); },
                empty, empty, &Self::redraw)
            .member("Stretch", &Self::m_stretch, false, &Self::redraw);
    });
}

void PictureBox::setPicture(const QImage& picture) { properties().set(*this, "Picture", picture); }
void PictureBox::setSource(const QString& source) { properties().set(*this, "Source", source); }
void PictureBox::setStretch(bool on) { properties().set(*this, "Stretch", on); }

void PictureBox::loadSource(const QString& source)
{
    m_source = source;
    m_sourceImage = source.isEmpty() ? QImage() : QImage(source);
}

void PictureBox::redraw() { update(); }

QImage PictureBox::shownPicture() const { return m_picture.isNull() ? m_sourceImage : m_picture; }

void PictureBox::initProperties() { properties().initialise(*this); }
void PictureBox::readProperties(const host::PropertyBag& bag) { properties().read(*this, bag); }
void PictureBox::writeProperties(host::PropertyBag& bag) const { properties().write(*this, bag); }

void PictureBox::paintEvent(QPaintEvent*)
{
    const QImage img = shownPicture();
    if (img.isNull())
        return;
    QPainter p(this);
    if (m_stretch)
        p.drawImage(rect(), img);
    else
        p.drawImage(0, 0, img);
}

} // namespace tessivane::windows
