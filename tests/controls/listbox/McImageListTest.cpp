/*
 * Checks the image list's index rules, its saving and loading through a property bag, how its
 * errors reach a caller that goes through Qt's property system, and what it paints. Adding a
 * picture makes the new picture current. Most tests start by adding the three 8 × 8 solid pictures
 * A, B and C.
 */
#include "app/controls/listbox/McImageList.h"

#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

using appcontrols::McImageList;

namespace {

QImage solid(QRgb c)
{
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// Solid red, green and blue pictures, so the order of the list can be read from a single pixel of
// each.
const QImage A = solid(qRgb(255, 0, 0)), B = solid(qRgb(0, 255, 0)), C = solid(qRgb(0, 0, 255));

void fill(McImageList& list)
{
    for (const QImage& p : {A, B, C})
        list.setAddNewImage(p);
}

} // namespace

TEST(ImageList, IndexRules)
{
    McImageList list;
    list.initProperties();
    // An empty list reports 0 as its current index, but reading or moving the current image throws
    // `std::out_of_range`.
    EXPECT_EQ(list.ImageCount(), 0);
    EXPECT_EQ(list.CurrentImage(), 0);
    EXPECT_THROW(list.Image(), std::out_of_range);
    EXPECT_THROW(list.setMoveImageTo(0), std::out_of_range);

    fill(list);
    // After A, B and C are added, the last one added (index 2) is current.
    EXPECT_EQ(list.CurrentImage(), 2);
    // Cycling wraps at both ends: forward from 2 goes to A at index 0, and backward from 0 goes
    // back to C at index 2.
    EXPECT_EQ(list.CyclePic(true), A);
    EXPECT_EQ(list.CurrentImage(), 0);
    EXPECT_EQ(list.CyclePic(false), C);
    // Out-of-range indexes are clamped to the ends: 10 gives 2 and -4 gives 0.
    list.setCurrentImage(10);
    EXPECT_EQ(list.CurrentImage(), 2);
    list.setCurrentImage(-4);
    EXPECT_EQ(list.CurrentImage(), 0);
    // The count cannot be set: asking for 9 leaves 3.
    list.setImageCount(9);
    EXPECT_EQ(list.ImageCount(), 3);
    EXPECT_THROW(list.ListImages(3), std::out_of_range);
    EXPECT_THROW(list.setMoveImageTo(-1), std::out_of_range);

    // The current picture trades places with the target, which is clamped to 2. A, B, C becomes C,
    // B, A, and the current index stays 0, which now holds C.
    list.setMoveImageTo(9);
    EXPECT_EQ(list.ListImages(0), C);
    EXPECT_EQ(list.ListImages(2), A);
    EXPECT_EQ(list.CurrentImage(), 0);
    // Trades C and A back, restoring the order A, B, C.
    list.setMoveImageTo(2);

    list.setCurrentImage(1);
    list.setRemoveImage(false);
    EXPECT_EQ(list.ImageCount(), 3);
    // Removes the current picture B. The current index stays at 1, which now holds C.
    list.setRemoveImage(true);
    EXPECT_EQ(list.ImageCount(), 2);
    EXPECT_EQ(list.ListImages(0), A);
    EXPECT_EQ(list.ListImages(1), C);
    EXPECT_EQ(list.CurrentImage(), 1);
    list.setRemoveImage(true);
    list.setRemoveImage(true);
    EXPECT_EQ(list.ImageCount(), 0);
    // With no pictures left the current index is -1, and cycling returns a null image instead of
    // throwing.
    EXPECT_EQ(list.CurrentImage(), -1);
    EXPECT_TRUE(list.CyclePic(true).isNull());
}

TEST(ImageList, SavesEveryPictureAndTheCurrentIndex)
{
    McImageList list;
    list.setAddNewImage(A);
    list.setAddNewImage(B);
    list.setCurrentImage(0);
    host::PropertyBag bag;
    list.writeProperties(bag);
    // Each picture is saved under Images plus its index, and the count is saved after them.
    EXPECT_EQ(bag.names(), (QStringList{"Images0", "Images1", "ImageCount"}));
    const auto json = host::PropertyBag::fromJson(bag.toJson());
    ASSERT_TRUE(json.has_value());
    McImageList loaded;
    loaded.readProperties(*json);
    ASSERT_EQ(loaded.ImageCount(), 2);
    EXPECT_EQ(loaded.ListImages(0).pixel(0, 0), A.pixel(0, 0));
    EXPECT_EQ(loaded.ListImages(1).pixel(0, 0), B.pixel(0, 0));
    EXPECT_EQ(loaded.CurrentImage(), 0);

    host::PropertyBag none;
    McImageList empty;
    // An empty bag loads as an empty list.
    empty.readProperties(none);
    EXPECT_EQ(empty.ImageCount(), 0);
    host::PropertyBag emptyBag;
    empty.writeProperties(emptyBag);
    EXPECT_EQ(emptyBag.names(), QStringList{QStringLiteral("ImageCount")}) << "the count is always written";
}

TEST(ImageList, ErrorsThroughThePropertySystemAreRaisedToTheCallerNotThrown)
{
    // Read and written by name, as a host or a tool reaches properties: an
    // exception must not cross the meta-object code (it would end the process).
    McImageList list;
    list.initProperties();
    QSignalSpy raised(&list, &host::HostedControl::errorRaised);
    const QVariant image = list.property("Image");
    EXPECT_TRUE(image.value<QImage>().isNull());
    auto error = list.takeError();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number, 9);
    EXPECT_EQ(error->description, QStringLiteral("Subscript out of range"));
    EXPECT_FALSE(list.takeError().has_value()) << "taken once";

    // `setProperty` still reports success. The failure shows up only through `takeError`.
    EXPECT_TRUE(list.setProperty("MoveImageTo", 0));
    EXPECT_TRUE(list.takeError().has_value());
    EXPECT_TRUE(list.setProperty("Image", A));
    EXPECT_TRUE(list.takeError().has_value());
    // One `errorRaised` signal for each of the three failed reads and writes.
    EXPECT_EQ(raised.count(), 3);

    // With pictures the same reads and writes work and raise nothing.
    fill(list);
    list.setProperty("CurrentImage", 0);
    EXPECT_EQ(list.property("Image").value<QImage>(), A);
    // Trades A at index 0 with C at index 2.
    list.setProperty("MoveImageTo", 2);
    EXPECT_EQ(list.ListImages(2), A);
    EXPECT_FALSE(list.takeError().has_value());
    // The C++ accessors still throw to their callers.
    McImageList empty;
    EXPECT_THROW(empty.Image(), std::out_of_range);
}

TEST(ImageList, ShowsNothingAtRunTimeAndItsPicturesInADesigner)
{
    McImageList list;
    list.resize(100, 40);
    list.setAddNewImage(A);
    // At run time the control builds no image.
    EXPECT_TRUE(list.image().isNull());
    // Nothing painted: what lies under the control shows through.
    QWidget under;
    under.resize(120, 60);
    QPalette pal = under.palette();
    pal.setColor(QPalette::Window, QColor(10, 200, 30));
    under.setPalette(pal);
    under.setAutoFillBackground(true);
    McImageList onTop(&under);
    onTop.setGeometry(10, 10, 100, 40);
    under.show();
    // A pixel inside the child's rectangle shows the parent's green background.
    EXPECT_EQ(under.grab().toImage().pixelColor(50, 30), QColor(10, 200, 30));

    McImageList design;
    design.setUserMode(false);
    design.resize(100, 40);
    design.setAddNewImage(A);
    design.setAddNewImage(B);
    ASSERT_FALSE(design.image().isNull());
    // Two cells of 49.5 px: the current (second) one framed, pictures inside.
    EXPECT_EQ(design.image().pixel(10, 10) | 0xFF000000u, qRgb(255, 0, 0));
    EXPECT_EQ(design.image().pixel(60, 10) | 0xFF000000u, qRgb(0, 255, 0));
    EXPECT_EQ(design.image().pixel(51, 1) | 0xFF000000u,
              host::toQColor(McImageList::CurrentFrameColour).rgb() | 0xFF000000u);
}
