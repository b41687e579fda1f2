#pragma once
#include "app/controls/listbox/McListBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace listboxtest {

using appcontrols::McListBox;

// A list laid out so that its client area is exactly `clientW` x `clientH`:
// no border edges, bars hidden until needed.
inline std::unique_ptr<McListBox> makeList(int clientW = 200, int clientH = 240)
{
    auto list = std::make_unique<McListBox>();
    list->initProperties();
    list->setBorderStyle(0);
    list->setAutoHideScrollBars(true);
    list->resize(clientW + 2, clientH + 2); // the single-line border
    list->show();
    return list;
}

// The centre of visible row `row` in widget coordinates.
inline QPoint rowPoint(const McListBox& list, int row, int x = 30)
{
    const QRect c = list.clientRect();
    return QPoint(c.left() + x, c.top() + int((row + 0.5) * list.rowPitch()));
}

inline QRgb clientPixel(const McListBox& list, int x, int y) { return list.image().pixel(x, y) | 0xFF000000u; }

// A scratch folder on the same file system as the build tree (the tree
// modes do not enter another file system, and /tmp may be one).
inline QString scratchTemplate() { return QDir::currentPath() + QStringLiteral("/listbox-XXXXXX"); }

inline void writeFile(const QString& path, const QByteArray& data = "x")
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

inline void writeBytes(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0)
        ::close(fd);
}

// Row of the list whose text is `text`, or -1.
inline int rowOf(const McListBox& list, const QString& text)
{
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.List(i) == text)
            return i;
    return -1;
}

// How long a test waits for a folder of a few entries to be read.
inline constexpr int ReadingTimeoutMs = 10000;

// Makes row i current and double-clicks it, as a user opens a tree entry;
// waits until what it opened has been read.
inline void doubleClickRow(McListBox& list, int i)
{
    list.setListIndex(i);
    const int row = i - list.topRow();
    QTest::mouseDClick(&list, Qt::LeftButton, Qt::NoModifier, rowPoint(list, row));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list.readingFolders(); }, ReadingTimeoutMs));
}

} // namespace listboxtest
