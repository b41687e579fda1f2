/*
 * Checks that the progress window's txtFile box, while disabled, draws its text pixel for pixel
 * like a disabled, read-only, frameless QPlainTextEdit, and that enabling it brings back a real
 * QPlainTextEdit. In both tests the Text property must survive every change. For each sample text,
 * the box's inner child is grabbed and compared with a reference editor grabbed at the same size,
 * palette and font.
 */
#include "WindowsTestSupport.h"

#include "HostedAccess.h"
#include "app/windows/frmBusy.h"

#include <QPlainTextEdit>
#include <QTextDocument>

using namespace tessivane::windows;

namespace {

// The plain text editor set up as a disabled, locked, frameless multi-line
// box: what the progress window's txtFile must keep looking like.
std::unique_ptr<QPlainTextEdit> editorLike(const QWidget& box, const QString& text)
{
    auto e = std::make_unique<QPlainTextEdit>();
    e->setPalette(box.palette());
    e->setFont(box.font());
    e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    e->setFrameShape(QFrame::NoFrame);
    e->document()->setDocumentMargin(1);
    e->setReadOnly(true);
    e->setEnabled(false);
    e->setPlainText(text);
    // The reference takes the inner widget's size, so the two grabs can be compared at all (the
    // size assertion below depends on this).
    e->resize(box.size());
    return e;
}

// The picture with every pixel in its top-left pixel's colour (the background).
QImage blank(const QImage& picture)
{
    QImage out(picture.size(), picture.format());
    // The top-left pixel is taken as the background, so a picture equal to its blank has no text
    // drawn in it.
    out.fill(picture.pixel(0, 0));
    return out;
}

} // namespace

using TextBoxTest = WindowsTest;

TEST_F(TextBoxTest, ProgressWindowFileBoxLooksLikeTheEditorItReplaces)
{
    frmBusy busy;
    QWidget* box = busy.control(QStringLiteral("txtFile"));
    ASSERT_NE(box, nullptr);
    busy.show();
    const QString texts[] = {
        QStringLiteral("File: /tmp/short"),
        QStringLiteral("File: /home/someone/Documents/a rather long folder name/another folder/and a file name.txt"),
        QStringLiteral("File: /") + QString(120, QLatin1Char('x')), // no break opportunity: broken anywhere
        QStringLiteral("File: /tmp/two\nlines"),
    };
    for (const QString& text : texts) {
        setControlProperty(box, "Text", text);
        EXPECT_EQ(controlProperty(box, "Text").toString(), text);
        // The first child widget, not the box itself, is grabbed, since that child is what draws
        // the text.
        auto* editor = box->findChild<QWidget*>(); // what shows the text inside the box
        ASSERT_NE(editor, nullptr);
        const QImage shown = editor->grab().toImage();
        auto reference = editorLike(*editor, text);
        reference->show();
        const QImage expected = reference->grab().toImage();
        ASSERT_EQ(shown.size(), expected.size());
        // Without this check, two equally empty pictures would pass the comparison below.
        EXPECT_NE(shown, blank(shown)) << "no text drawn";
        EXPECT_TRUE(shown == expected) << text.toStdString();
        // The file index is the element's position in texts, from pointer subtraction, 0 to 3.
        if (qEnvironmentVariableIsSet("TESSIVANE_SAVE_PICTURES"))
            shown.save(QStringLiteral("/tmp/txtfile-%1.png").arg(&text - texts));
    }
}

TEST_F(TextBoxTest, EnablingTheFileBoxGivesBackTheEditor)
{
    frmBusy busy;
    QWidget* box = busy.control(QStringLiteral("txtFile"));
    setControlProperty(box, "Text", QStringLiteral("File: /tmp/x"));
    setControlProperty(box, "Enabled", true);
    // Enabling must create a QPlainTextEdit child, and disabling must remove it again.
    EXPECT_NE(box->findChild<QPlainTextEdit*>(), nullptr);
    EXPECT_EQ(controlProperty(box, "Text").toString(), QStringLiteral("File: /tmp/x"));
    setControlProperty(box, "Enabled", false);
    EXPECT_EQ(box->findChild<QPlainTextEdit*>(), nullptr);
    EXPECT_EQ(controlProperty(box, "Text").toString(), QStringLiteral("File: /tmp/x"));
}
