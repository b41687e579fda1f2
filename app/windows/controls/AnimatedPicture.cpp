#include "app/windows/controls/AnimatedPicture.h"

#include "host/SystemColours.h"

#include <QFileInfo>
#include <QMovie>
#include <QPainter>

namespace tessivane::windows {

namespace {
constexpr host::OleColour DefaultBack = host::SysColour::Window;
} // namespace

AnimatedPicture::AnimatedPicture(QWidget* parent) : HostedControl(parent), m_backColor(DefaultBack) {}

void AnimatedPicture::setFileName(const QString& fileName)
{
    if (fileName == m_fileName)
        return;
    m_fileName = fileName;
    start();
    notifyPropertyChanged(QStringLiteral("FileName"));
}

void AnimatedPicture::setBackColor(uint colour)
{
    if (colour == m_backColor)
        return;
    m_backColor = colour;
    update();
    notifyPropertyChanged(QStringLiteral("BackColor"));
}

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

void AnimatedPicture::readProperties(const host::PropertyBag& bag)
{
    m_backColor = bag.read(QStringLiteral("BackColor"), host::Colour{DefaultBack}).value;
    m_fileName = bag.read(QStringLiteral("FileName"), QString());
    start();
}

void AnimatedPicture::writeProperties(host::PropertyBag& bag) const
{
    bag.write(QStringLiteral("BackColor"), host::Colour{m_backColor}, host::Colour{DefaultBack});
    bag.write(QStringLiteral("FileName"), m_fileName, QString());
}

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
