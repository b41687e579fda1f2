/*
 * Draws a picture on a hosted window control, taken either from an image kept in the window's
 * property bag or from an image loaded from the path in Source. Every change goes through the
 * static property table, whose rows store the value and then call redraw, which only schedules a
 * repaint. paintEvent asks shownPicture which image to use, so a non-null stored picture wins over
 * the loaded one.
 */
#include "app/windows/controls/PictureBox.h"

#include "host/PropertyTable.h"

#include <QPainter>

namespace tessivane::windows {

PictureBox::PictureBox(QWidget* parent) : HostedControl(parent) {}

// In bag order; an equal value changes nothing. The picture kept with the
// window shows; without one, the picture the source names.
struct PictureBox::Properties : host::PropertyTable<PictureBox> {
    Properties() : PropertyTable(host::EqualValue::Ignore) {}

    PictureRow Picture{*this,
                       "Picture",
                       [](const Self& c) { return c.m_picture; },
                       [](Self& c, const QImage& p) { c.m_picture = p; },
                       host::always(QImage()),
                       host::always(QImage()),
                       &Self::redraw};
    // Setting Source loads the image at once, so the file is read on each change rather than at
    // paint time; the getter returns the path, not the image.
    Row<QString> Source{*this,
                        "Source",
                        [](const Self& c) { return c.m_source; },
                        [](Self& c, const QString& s) { c.loadSource(s); },
                        host::always(QString()),
                        host::always(QString()),
                        &Self::redraw};
    Row<bool> Stretch{*this, "Stretch", &Self::m_stretch, false, &Self::redraw};
};

const PictureBox::Properties& PictureBox::properties() { return host::propertyTable<Properties>(); }

void PictureBox::setPicture(const QImage& picture) { properties().Picture.set(*this, picture); }
void PictureBox::setSource(const QString& source) { properties().Source.set(*this, source); }
void PictureBox::setStretch(bool on) { properties().Stretch.set(*this, on); }

void PictureBox::loadSource(const QString& source)
{
    m_source = source;
    // A path that does not load gives a null image, and then nothing is drawn unless a picture is
    // stored.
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
    // Stretching scales the image to the whole control without keeping its aspect ratio; otherwise
    // it keeps its own size and is clipped at the edges.
    if (m_stretch)
        p.drawImage(rect(), img);
    else
        p.drawImage(0, 0, img);
}

} // namespace tessivane::windows
