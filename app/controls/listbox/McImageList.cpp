/*
 * Keeps an ordered list of pictures with a current index, stores them in a property bag as
 * numbered entries, and draws a design-time view of them. The index-based accessors throw
 * std::out_of_range, and the wrappers the property system calls turn that into a
 * SubscriptOutOfRange host error instead of letting it escape. Each change to the pictures or the
 * current index calls redraw. At run time redraw drops the view image; in a designer it rebuilds
 * the image at the control's size through drawImageListView. paintEvent then only copies that
 * image.
 */
#include "app/controls/listbox/McImageList.h"

#include "host/Rounding.h"
#include "host/SystemColours.h"

#include <QFontMetrics>
#include <QPainter>
#include <stdexcept>

namespace appcontrols {
namespace {

// Each picture is stored under Images followed by its index (Images0, Images1 and so on), next to
// ImageCount and CurrentImage.
const QString ImagesName = QStringLiteral("Images");
const QString ImageCountName = QStringLiteral("ImageCount");
const QString CurrentImageName = QStringLiteral("CurrentImage");
// Gap in pixels between a design-view cell's left and top edges and its picture.
constexpr int CellInset = 2;
// A stored count beyond this is a damaged bag, not a list of pictures.
constexpr int MaxStoredImages = 100000;

// Error number raised to the host when Image or MoveImageTo is reached out of range, with
// OutOfRangeText as its description.
constexpr int SubscriptOutOfRange = 9;
const char* const OutOfRangeText = "Subscript out of range";

[[noreturn]] void outOfRange() { throw std::out_of_range(OutOfRangeText); }

// Font for the index labels under the cells of the design view; its line height decides where the
// label band starts.
QFont designFont()
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    return f;
}

} // namespace

McImageList::McImageList(QWidget* parent) : HostedControl(parent)
{
    // At run time the control shows nothing: what lies under it shows through.
    setAttribute(Qt::WA_NoSystemBackground);
}

void McImageList::initProperties()
{
    m_pictures.clear();
    m_current = 0;
    redraw();
}

void McImageList::readProperties(const host::PropertyBag& bag)
{
    // Emptied first, so a bag without ImageCount gives an empty list.
    m_pictures.clear();
    m_current = 0;
    if (bag.contains(ImageCountName)) {
        // A negative stored count reads as no pictures.
        const int n = std::clamp(bag.read<std::int32_t>(ImageCountName, 0), 0, MaxStoredImages);
        m_pictures.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            m_pictures.push_back(bag.read<host::Picture>(ImagesName + QString::number(i), {}).image);
        // For an empty list the range is -1 .. -1, so CurrentImage becomes -1; with three pictures
        // a stored 7 becomes 2.
        m_current = std::clamp(bag.read<std::int32_t>(CurrentImageName, 0), -1, ImageCount() - 1);
    }
    redraw();
}

void McImageList::writeProperties(host::PropertyBag& bag) const
{
    // Each picture is written under its own numbered key, and readProperties reads back exactly
    // ImageCount of them.
    for (int i = 0; i < ImageCount(); ++i)
        bag.set(ImagesName + QString::number(i), host::Picture{m_pictures[static_cast<std::size_t>(i)]});
    bag.set(ImageCountName, std::int32_t(ImageCount()));
    bag.write<std::int32_t>(CurrentImageName, m_current, 0);
}

QImage McImageList::ListImages(int index) const
{
    if (index < 0 || index >= ImageCount())
        outOfRange();
    return m_pictures[static_cast<std::size_t>(index)];
}

void McImageList::setListImages(int index, const QImage& picture)
{
    if (index < 0 || index >= ImageCount())
        outOfRange();
    m_pictures[static_cast<std::size_t>(index)] = picture;
    redraw();
}

// Throws std::out_of_range when there is no current picture, for example on an empty list.
QImage McImageList::Image() const { return ListImages(m_current); }

void McImageList::setImage(const QImage& picture)
{
    // The notification is sent only when the store succeeded; an out-of-range current index throws
    // before it.
    setListImages(m_current, picture);
    notifyPropertyChanged(QStringLiteral("Image"));
}

QImage McImageList::imageProperty()
{
    if (m_current >= 0 && m_current < ImageCount())
        return Image();
    // A read has no way back but its value: the error waits for the caller.
    raiseError({SubscriptOutOfRange, QString::fromLatin1(OutOfRangeText)});
    return QImage();
}

void McImageList::setImageProperty(const QImage& picture)
{
    try {
        setImage(picture);
    } catch (const std::out_of_range& e) {
        raiseError({SubscriptOutOfRange, QString::fromLatin1(e.what())});
    }
}

void McImageList::moveImageToProperty(int index)
{
    try {
        setMoveImageTo(index);
    } catch (const std::out_of_range& e) {
        raiseError({SubscriptOutOfRange, QString::fromLatin1(e.what())});
    }
}

void McImageList::setCurrentImage(int index)
{
    // Clamped low first and then high, so an empty list (last index -1) ends at -1 whatever the
    // index; with three pictures 5 gives 2 and -4 gives 0.
    if (index < 0)
        index = 0;
    if (index > ImageCount() - 1)
        index = ImageCount() - 1;
    m_current = index;
    notifyPropertyChanged(CurrentImageName);
    redraw();
}

void McImageList::setAddNewImage(const QImage& picture)
{
    m_pictures.push_back(picture);
    // The new picture becomes current.
    m_current = ImageCount() - 1;
    redraw();
}

void McImageList::setRemoveImage(bool remove)
{
    if (!remove || m_pictures.empty() || m_current < 0 || m_current >= ImageCount())
        return;
    m_pictures.erase(m_pictures.begin() + m_current);
    // Removing the last picture moves the current index back by one; emptying the list leaves -1.
    m_current = std::min(m_current, ImageCount() - 1);
    redraw();
}

void McImageList::setMoveImageTo(int index)
{
    if (index < 0 || m_pictures.empty() || m_current < 0)
        outOfRange();
    // Example: with three pictures, current 0 and index 7, pictures 0 and 2 change places; the
    // current index stays 0, so it now names the picture that stood at 2.
    index = std::min(index, ImageCount() - 1);
    std::swap(m_pictures[static_cast<std::size_t>(m_current)], m_pictures[static_cast<std::size_t>(index)]);
    redraw();
}

QImage McImageList::CyclePic(bool up)
{
    // On an empty list last is -1; either branch asks for 0 or -1, setCurrentImage clamps that to
    // -1, and an empty image is returned.
    const int last = ImageCount() - 1;
    // With three pictures, going up from 2 gives 0 and going down from 0 gives 2.
    if (up)
        setCurrentImage(m_current >= last ? 0 : m_current + 1);
    else
        setCurrentImage(m_current <= 0 ? last : m_current - 1);
    if (m_current < 0)
        return QImage();
    return m_pictures[static_cast<std::size_t>(m_current)];
}

void McImageList::redraw()
{
    if (userMode()) {
        m_image = QImage();
        return;
    }
    // At least one pixel each way, so the view image is never null, even at zero size.
    m_image = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    drawImageListView(m_image, m_pictures, m_current, designFont());
    update();
}

void McImageList::paintEvent(QPaintEvent*)
{
    // At run time nothing is painted at all.
    if (userMode() || m_image.isNull())
        return;
    QPainter p(this);
    p.drawImage(0, 0, m_image);
}

void McImageList::resizeEvent(QResizeEvent* event)
{
    // The design image is rebuilt at the new size.
    HostedControl::resizeEvent(event);
    redraw();
}

void drawImageListView(QImage& image, const std::vector<QImage>& pictures, int current, const QFont& font)
{
    image.fill(host::toQColor(host::SysColour::Window));
    const int n = static_cast<int>(pictures.size());
    if (n == 0)
        return;
    const double W = image.width(), H = image.height();
    // One pixel is held back from the width: W 301 with three pictures gives cells of 100, the
    // second spanning x 100 to 200.
    const double cell = (W - 1) / n;
    // The index labels take a band one font line tall at the bottom; pictures fill the space above
    // it.
    const int labelTop = host::rnd32(H - QFontMetrics(font).height());
    QPainter p(&image);
    p.setFont(font);
    for (int i = 0; i < n; ++i) {
        const int x1 = host::rnd32(i * cell), x2 = host::rnd32((i + 1) * cell);
        if (i == current)
            p.fillRect(QRect(x1, 0, x2 + 1 - x1, host::rnd32(H)), host::toQColor(McImageList::CurrentFrameColour));
        const QImage& pic = pictures[static_cast<std::size_t>(i)];
        // The picture is scaled into the cell less CellInset on the left and top, above the label
        // band; a cell too narrow or a label band too tall leaves an empty box, which is skipped.
        const QRectF box(i * cell + CellInset, CellInset, cell - CellInset, labelTop - CellInset);
        if (!pic.isNull() && box.width() > 0 && box.height() > 0)
            p.drawImage(box, pic);
        p.setPen(Qt::black);
        p.drawText(QRect(x1, labelTop, x2 - x1, host::rnd32(H) - labelTop), Qt::AlignHCenter | Qt::AlignTop,
                   QString::number(i));
    }
}

} // namespace appcontrols
