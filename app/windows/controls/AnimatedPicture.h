#pragma once

#include "host/HostedControl.h"

class QMovie;

namespace tessivane::windows {

// Plays an animation file ("FileName", a GIF) in its rectangle, looping as
// the file asks. A file that is missing or unreadable shows nothing.
class AnimatedPicture : public host::HostedControl {
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE setFileName)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
public:
    explicit AnimatedPicture(QWidget* parent = nullptr);

    QString FileName() const { return m_fileName; }
    void setFileName(const QString& fileName);
    uint BackColor() const { return m_backColor; }
    void setBackColor(uint colour);

    // True while a readable animation is playing.
    bool isPlaying() const;
    // The frame on show (null when nothing plays).
    QImage currentFrame() const;

    void readProperties(const host::PropertyBag& bag) override;
    void writeProperties(host::PropertyBag& bag) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void start();

    QString m_fileName;
    uint m_backColor;
    QMovie* m_movie = nullptr;
};

} // namespace tessivane::windows
