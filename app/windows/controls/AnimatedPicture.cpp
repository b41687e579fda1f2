/*
 * Plays an animation file through QMovie and paints its current frame centred on the control's
 * background colour. The property table maps the FileName row to m_fileName and names start as the
 * row's follow-up. readProperties also calls start, so a control loaded from a bag begins playing
 * as soon as its properties are read. A null m_movie means nothing is shown: isPlaying is false,
 * currentFrame is null, and paintEvent fills only the background.
 */
#include "app/windows/controls/AnimatedPicture.h"

#include "host/PropertyTable.h"

#include <QFileInfo>
#include <QMovie>
#include <QPainter>

namespace tessivane::windows {

AnimatedPicture::AnimatedPicture(QWidget* parent) : ColourControl(parent, DefaultBackColor) {}

// In bag order; an equal value changes nothing. A new file name starts its
// animation at once.
struct AnimatedPicture::Properties : host::PropertyTable<AnimatedPicture> {
    Properties() : PropertyTable(host::EqualValue::Ignore) {}

    Inherited<ColourControl> BackColor{*this, lookRows().BackColor};
    Row<QString> FileName{*this,
                          "FileName",
                          [](const Self& c) { return c.m_fileName; },
                          [](Self& c, const QString& name) { c.m_fileName = name; },
                          host::always(QString()),
                          host::always(QString()),
                          &Self::start};
};

const AnimatedPicture::Properties& AnimatedPicture::properties() { return host::propertyTable<Properties>(); }

void AnimatedPicture::setFileName(const QString& fileName) { properties().FileName.set(*this, fileName); }

void AnimatedPicture::start()
{
    // The previous movie is always dropped first. An empty name, a missing file or a path that is
    // not a file therefore leaves nothing playing.
    delete m_movie;
    m_movie = nullptr;
    if (!m_fileName.isEmpty() && QFileInfo(m_fileName).isFile()) {
        // The movie is a child of the control. If the file cannot be decoded, it is deleted at
        // once so that m_movie stays null.
        m_movie = new QMovie(m_fileName, QByteArray(), this);
        if (m_movie->isValid()) {
            // Every new frame repaints the control.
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
    // start runs here whatever the bag held, so the animation also restarts when the FileName read
    // was equal to the current one and the row changed nothing.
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
    // Centring places a frame that is smaller than the control in the middle. A larger one
    // overflows equally on every side and is clipped by the control's edges.
    target.moveCenter(rect().center());
    p.drawImage(target.topLeft(), frame);
}

} // namespace tessivane::windows
