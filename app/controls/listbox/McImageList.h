#pragma once
#include "app/controls/Export.h"
#include "host/HostedControl.h"

#include <QImage>
#include <vector>

namespace appcontrols {

// McImageList: an ordered list of pictures for other controls (the browser
// list draws Mode 0 icons from one). Filled at design time and stored with
// the window's properties; at run time it shows nothing, in a designer it
// shows its pictures side by side with their indexes, the current one framed.
class APPCONTROLS_EXPORT McImageList : public host::HostedControl {
    Q_OBJECT
    Q_PROPERTY(int ImageCount READ ImageCount WRITE setImageCount)
    Q_PROPERTY(QImage Image READ imageProperty WRITE setImageProperty)
    Q_PROPERTY(int CurrentImage READ CurrentImage WRITE setCurrentImage)
    Q_PROPERTY(QImage AddNewImage READ AddNewImageValue WRITE setAddNewImage)
    Q_PROPERTY(bool RemoveImage READ RemoveImageValue WRITE setRemoveImage)
    Q_PROPERTY(int MoveImageTo READ MoveImageToValue WRITE moveImageToProperty)

public:
    // The design view's frame colour for the current picture.
    static constexpr unsigned CurrentFrameColour = 0x00FECFA5;

    explicit McImageList(QWidget* parent = nullptr);

    void initProperties() override;
    void readProperties(const host::PropertyBag& bag) override;
    void writeProperties(host::PropertyBag& bag) const override;

    // The picture at index; outside the list throws std::out_of_range.
    QImage ListImages(int index) const;
    void setListImages(int index, const QImage& picture);
    int ImageCount() const { return static_cast<int>(m_pictures.size()); }
    void setImageCount(int) {}
    // The current picture; an empty list throws std::out_of_range.
    QImage Image() const;
    void setImage(const QImage& picture);
    int CurrentImage() const { return m_current; }
    // Limited to 0 .. ImageCount - 1 (-1 for an empty list).
    void setCurrentImage(int index);
    QImage AddNewImageValue() const { return QImage(); }
    void setAddNewImage(const QImage& picture);
    bool RemoveImageValue() const { return false; }
    void setRemoveImage(bool remove);
    int MoveImageToValue() const { return -1; }
    // Swaps the current picture with the one at index (limited to the last);
    // a negative index or an empty list throws std::out_of_range.
    void setMoveImageTo(int index);
    // Steps the current picture forward or back, wrapping round, and returns it.
    QImage CyclePic(bool up);

    // The design view as drawn last (empty at run time).
    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Image and MoveImageTo as the property system reaches them: an
    // out-of-range error is raised to the caller through the host
    // (raiseError), not thrown through the meta-object code.
    QImage imageProperty();
    void setImageProperty(const QImage& picture);
    void moveImageToProperty(int index);
    void redraw();

    std::vector<QImage> m_pictures;
    int m_current = 0;
    QImage m_image;
};

// The design view as a plain function: the pictures side by side in equal
// cells, each with its index below, the current one's cell filled in the frame colour.
APPCONTROLS_EXPORT void drawImageListView(QImage& image, const std::vector<QImage>& pictures, int current,
                                          const QFont& font);

} // namespace appcontrols
