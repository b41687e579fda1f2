#include "app/windows/controls/AnimatedPicture.h"

#include "host/PropertyTable.h"

#include <QFileInfo>
#include <QMovie>
#include <QPainter>

namespace tessivane::windows {

AnimatedPicture::AnimatedPicture(QWidget* parent) : HostedControl(parent) {}

// In bag order; an equal value changes nothing. A new file name starts its
// animation at once.
const host::PropertyTable<AnimatedPicture>& AnimatedPicture::properties()
{
    using Self = AnimatedPicture;
    const auto none = [](const Self&) { return QString(); };
    return host::propertyTable<Self>([&](host::PropertyTable<Self>& t) {
        t.onEqualValue(host::EqualValue::Ignore)
            .member<host::Colour>("BackColor", &Self::m_backColor, DefaultBackColor, &Self::redraw)
            .accessor<QString>(
                "FileName", [](const Self& c) { return c.m_fileName; },
                [](Self& c, const QString& name) { c.m_fileName = name; }, none, none, &Self::start);
    });
}

void AnimatedPicture::setFileName(const QString& fileName) { properties().set(*this, "FileName", fileName); }

void AnimatedPicture::setBackColor(uint colour) { properties().set<host::OleColour>(*this, "BackColor", colour); }

void AnimatedPicture::redraw() { update(); }

void AnimatedPicture::start()
{
    delete m_movie;
    m_movie = nullptr;
    if (!m_fileName.isEmpty() && QFileInfo(m_fileName).isFile()) {
        m_movie = new QMovie(m_fileName, QByteArray(), this);
        if (m_movie->isValid()) {
            connect(m_movie, &QMovie::frameChanged, this, qOverload<>(&QWidget::update));
            m_movie->start();
        } else {
            delete m_movie;
            m_movie = nullptr;
        }
    }
    update();
}

bool AnimatedPicture::isPlaying() const { return m_movie && m_movie->state() == QMovie::Running; }

QImage AnimatedPicture::currentFrame() const { return m_movie ? m_movie->currentImage() : QImage(); }

void AnimatedPicture::initProperties() { properties().initialise(*this); }

void AnimatedPicture::readProperties(const host::PropertyBag& bag)
{
    properties().read(*this, bag);
    start();
}

void AnimatedPicture::writeProperties(host::PropertyBag& bag) const { properties().write(*this, bag); }

void AnimatedPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), host::toQColor(m_backColor));
    const QImage frame = currentFrame();
    if (frame.isNull())
        return;
    // Centred in the rectangle, as the frame is usually smaller.
    QRect target(QPoint(), frame.size());
    target.moveCenter(rect().center());
    p.drawImage(target.topLeft(), frame);
}

} // namespace tessivane::windows
