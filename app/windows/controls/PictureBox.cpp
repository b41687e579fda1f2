#include "app/windows/controls/PictureBox.h"

#include <QPainter>

namespace tessivane::windows {

PictureBox::PictureBox(QWidget* parent) : HostedControl(parent) {}

void PictureBox::setPicture(const QImage& picture)
{
    if (picture == m_picture)
        return;
    m_picture = picture;
    update();
    notifyPropertyChanged(QStringLiteral("Picture"));
}

void PictureBox::setSource(const QString& source)
{
    if (source == m_source)
        return;
    m_source = source;
    m_sourceImage = source.isEmpty() ? QImage() : QImage(source);
    update();
    notifyPropertyChanged(QStringLiteral("Source"));
}

void PictureBox::setStretch(bool on)
{
    if (on == m_stretch)
        return;
    m_stretch = on;
    update();
    notifyPropertyChanged(QStringLiteral("Stretch"));
}

QImage PictureBox::shownPicture() const { return m_picture.isNull() ? m_sourceImage : m_picture; }

void PictureBox::readProperties(const host::PropertyBag& bag)
{
    m_picture = bag.read(QStringLiteral("Picture"), host::Picture{}).image;
    m_source = bag.read(QStringLiteral("Source"), QString());
    m_sourceImage = m_source.isEmpty() ? QImage() : QImage(m_source);
    m_stretch = bag.read(QStringLiteral("Stretch"), false);
}

void PictureBox::writeProperties(host::PropertyBag& bag) const
{
    bag.write(QStringLiteral("Picture"), host::Picture{m_picture}, host::Picture{});
    bag.write(QStringLiteral("Source"), m_source, QString());
    bag.write(QStringLiteral("Stretch"), m_stretch, false);
}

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
