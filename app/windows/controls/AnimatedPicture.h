#pragma once

#include "app/windows/controls/ColourControl.h"

class QMovie;

namespace tessivane::windows {

// Plays an animation file ("FileName", a GIF) in its rectangle, looping as
// the file asks. A file that is missing or unreadable shows nothing.
class AnimatedPicture : public ColourControl {
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE setFileName)
public:
    // The background of a new control and of a bag without one.
    static constexpr host::OleColour DefaultBackColor = host::SysColour::Window;

    explicit AnimatedPicture(QWidget* parent = nullptr);

    QString FileName() const { return m_fileName; }
    void setFileName(const QString& fileName);

    // True while a readable animation is playing.
    bool isPlaying() const;
    // The frame on show (null when nothing plays).
    QImage currentFrame() const;

    void initProperties() override;
    void readProperties(const host::PropertyBag& bag) override;
    void writeProperties(host::PropertyBag& bag) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Properties; // the property rows, in bag order
    static const Properties& properties();
    void start();

    QString m_fileName;
    QMovie* m_movie = nullptr;
};

} // namespace tessivane::windows
