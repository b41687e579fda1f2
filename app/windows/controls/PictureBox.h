#pragma once

#include "host/HostedControl.h"

#include <QImage>

namespace tessivane::windows {

// A picture placed on a window: the picture stored with the window
// ("Picture"), or one of the program's built-in pictures named by resource
// path ("Source"); drawn at the top-left corner, or stretched to the
// control when "Stretch" is on.
class PictureBox : public host::HostedControl {
    Q_OBJECT
    Q_PROPERTY(QImage Picture READ Picture WRITE setPicture)
    Q_PROPERTY(QString Source READ Source WRITE setSource)
    Q_PROPERTY(bool Stretch READ Stretch WRITE setStretch)
public:
    explicit PictureBox(QWidget* parent = nullptr);

    QImage Picture() const { return m_picture; }
    void setPicture(const QImage& picture);
    QString Source() const { return m_source; }
    void setSource(const QString& source);
    bool Stretch() const { return m_stretch; }
    void setStretch(bool on);

    // What is drawn: the stored picture, else the one named by Source.
    QImage shownPicture() const;

    void initProperties() override;
    void readProperties(const host::PropertyBag& bag) override;
    void writeProperties(host::PropertyBag& bag) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Properties; // the property rows, in bag order
    static const Properties& properties();
    void loadSource(const QString& source);
    void redraw();

    QImage m_picture;
    QString m_source;
    QImage m_sourceImage;
    bool m_stretch = false;
};

} // namespace tessivane::windows
