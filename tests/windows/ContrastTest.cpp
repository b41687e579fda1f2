// Every text of every window reads against what is drawn behind it, under a
// light, a dark and a high-contrast palette: the layouts fix some colours
// and leave others to the palette, and the two must still meet. Measured on
// the rendered pixels of each text control, of each button's caption while
// the pointer is over it, and of a list's selected row.

#include "WindowsTestSupport.h"

#include "app/model/ShredModel.h"
#include "app/windows/FirstUseRecord.h"
#include "HostedAccess.h"
#include "app/windows/WindowFactory.h"
#include "app/windows/frmErrorList.h"
#include "app/windows/frmFileList.h"
#include "app/windows/frmMain.h"
#include "app/windows/controls/ListBox.h"
#include "facetkit/qelBUTTON.h"
#include "host/SystemColours.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QHash>
#include <QImage>
#include <QListWidget>
#include <QMetaProperty>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <memory>

using namespace tessivane::windows;

namespace {

QPalette withColours(const QList<std::pair<QPalette::ColorRole, QColor>>& colours)
{
    QPalette p = QApplication::style()->standardPalette();
    for (const auto& [role, colour] : colours)
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            p.setColor(group, role, colour);
    return p;
}

// A dark scheme as desktop themes ship one (light text on dark grey), and a
// high-contrast one (white and yellow on black).
QPalette darkPalette()
{
    QPalette p = withColours({{QPalette::Window, QColor(0x35, 0x35, 0x35)},
                              {QPalette::WindowText, Qt::white},
                              {QPalette::Base, QColor(0x24, 0x24, 0x24)},
                              {QPalette::AlternateBase, QColor(0x35, 0x35, 0x35)},
                              {QPalette::Text, Qt::white},
                              {QPalette::Button, QColor(0x42, 0x42, 0x45)},
                              {QPalette::ButtonText, Qt::white},
                              {QPalette::Light, QColor(0x97, 0x97, 0x97)},
                              {QPalette::Midlight, QColor(0x5e, 0x5c, 0x64)},
                              {QPalette::Mid, QColor(0x4a, 0x4a, 0x4f)},
                              {QPalette::Dark, QColor(0x30, 0x30, 0x30)},
                              {QPalette::Shadow, Qt::black},
                              {QPalette::Highlight, QColor(0x30, 0x8c, 0xc6)},
                              {QPalette::HighlightedText, Qt::white}});
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return p;
}

QPalette highContrastPalette()
{
    QPalette p = withColours({{QPalette::Window, Qt::black},
                              {QPalette::WindowText, Qt::white},
                              {QPalette::Base, Qt::black},
                              {QPalette::AlternateBase, Qt::black},
                              {QPalette::Text, Qt::yellow},
                              {QPalette::Button, Qt::black},
                              {QPalette::ButtonText, Qt::white},
                              {QPalette::Light, Qt::white},
                              {QPalette::Midlight, Qt::white},
                              {QPalette::Mid, Qt::white},
                              {QPalette::Dark, Qt::white},
                              {QPalette::Shadow, Qt::white},
                              {QPalette::Highlight, Qt::yellow},
                              {QPalette::HighlightedText, Qt::black}});
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x00, 0xff, 0x00));
    return p;
}

// The contrast of a text region: the colour most pixels have is what lies
// behind the text; the ink is the pixel that stands out most from it (the
// heart of a glyph, where smoothing leaves the text's own colour).
double inkContrast(const QImage& image, QRect region)
{
    region &= image.rect();
    QHash<QRgb, int> counts;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    QRgb back = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            back = it.key(), most = it.value();
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, host::contrastRatio(QColor(it.key()), QColor(back)));
    return best;
}

// A list's selected rows, right of their check boxes: there the fill is
// what lies behind the text.
QList<QRect> selectedRows(QWidget* control, int textLeft)
{
    QList<QRect> rows;
    auto* view = control->findChild<QAbstractItemView*>();
    if (!view)
        return rows;
    QWidget* port = view->viewport();
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes()) {
        const QRect row = view->visualRect(index).adjusted(textLeft, 2, -2, -2) & port->rect();
        if (!row.isEmpty())
            rows << QRect(port->mapTo(control, row.topLeft()), row.size());
    }
    return rows;
}

// What of a control is text, in the control's own coordinates: the face of
// a button inside its bevel, a list's rows right of their icons or check
// boxes and left of the scroll bar, and each selected row on its own, a
// tab's caption.
QList<QRect> textRegions(QWidget* control)
{
    const QRect all = control->rect();
    const QString cls = QString::fromLatin1(control->metaObject()->className());
    if (cls.endsWith(QLatin1String("qelBUTTON"))) {
        const int bevel = controlProperty(control, "BevelHeight").toInt() + 2;
        return {all.adjusted(bevel, bevel, -bevel, -bevel)};
    }
    if (cls.endsWith(QLatin1String("McListBox")))
        return {all.adjusted(28, 3, -22, -3)};
    if (cls.endsWith(QLatin1String("CheckListBox")))
        return QList<QRect>{all.adjusted(24, 3, -22, -3)} + selectedRows(control, 24);
    if (cls.endsWith(QLatin1String("ListBox")))
        return QList<QRect>{all.adjusted(24, 3, -22, -3)} + selectedRows(control, 2);
    if (cls.endsWith(QLatin1String("TabContainer"))) {
        QList<QRect> tabs;
        if (auto* bar = control->findChild<QTabBar*>())
            for (int i = 0; i < bar->count(); ++i)
                tabs << bar->tabRect(i).adjusted(8, 5, -8, -5).translated(bar->pos());
        return tabs;
    }
    return {all};
}

// The controls that show text a person reads; a disabled button is left
// out (its faded caption says that it cannot be pressed).
bool showsText(QWidget* control)
{
    if (!control->isVisible() || control->width() < 4 || control->height() < 4)
        return false;
    const QString cls = QString::fromLatin1(control->metaObject()->className());
    if (cls.endsWith(QLatin1String("qelBUTTON")))
        return controlProperty(control, "Enabled").toBool() && !controlProperty(control, "Caption").toString().isEmpty();
    if (const int index = control->metaObject()->indexOfProperty("ListCount"); index >= 0)
        return control->metaObject()->property(index).read(control).toInt() > 0;
    if (cls.endsWith(QLatin1String("TabContainer")))
        return true;
    for (const char* name : {"Caption", "Text"}) {
        const int index = control->metaObject()->indexOfProperty(name);
        if (index >= 0)
            return !control->metaObject()->property(index).read(control).toString().trimmed().isEmpty();
    }
    return false;
}

class ContrastTest : public WindowsTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        const QString scheme = QLatin1String(GetParam());
        m_before = QApplication::palette();
        if (scheme == QLatin1String("light"))
            QApplication::setPalette(QApplication::style()->standardPalette());
        else if (scheme == QLatin1String("dark"))
            QApplication::setPalette(darkPalette());
        else
            QApplication::setPalette(highContrastPalette());
    }
    void TearDown() override { QApplication::setPalette(m_before); }

    // Shows the window, renders it and measures every text control on it,
    // then each button again with the pointer over it (a button's caption
    // takes its hover colour then).
    void check(QWidget& window, const QString& what)
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
        const auto* form = qobject_cast<FormWindow*>(&window);
        ASSERT_NE(form, nullptr);
        QList<QWidget*> texts;
        for (QWidget* control : window.findChildren<QWidget*>()) {
            // Only what shows: a control on a hidden tab page is not drawn.
            if (!control->objectName().isEmpty() && form->control(control->objectName()) == control &&
                showsText(control) && control->isVisibleTo(&window))
                texts << control;
        }
        EXPECT_GT(measure(window, texts, what), 0) << what.toStdString();

        for (QWidget* control : texts) {
            auto* button = qobject_cast<qelBUTTON*>(control);
            if (!button)
                continue;
            // The pointer is put there, and the move is sent to the button
            // itself: another test's window may lie over the same place.
            QCursor::setPos(button->mapToGlobal(button->rect().center()));
            QTest::mouseMove(button, button->rect().center());
            ASSERT_TRUE(QTest::qWaitFor([&] { return button->state() & qelBUTTON::StateHover; }, 2000))
                << what.toStdString() << ": " << button->objectName().toStdString() << " takes no hover look";
            measure(window, {button}, what + QLatin1String("-hover-") + button->objectName());
        }
        // The pointer leaves the window, and no button stays lit.
        QCursor::setPos(window.mapToGlobal(QPoint(-40, -40)));
        for (QWidget* control : texts) {
            if (auto* button = qobject_cast<qelBUTTON*>(control)) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return !(button->state() & qelBUTTON::StateHover); }, 2000));
            }
        }
        // Out of the way of the next window's pointer.
        window.hide();
    }

    // Renders the window and measures the text of the given controls; the
    // number of regions measured.
    int measure(QWidget& window, const QList<QWidget*>& controls, const QString& what)
    {
        const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QByteArray shots = qgetenv("TESSIVANE_CONTRAST_SHOTS");
        if (!shots.isEmpty())
            image.save(QStringLiteral("%1/%2-%3.png").arg(QString::fromLocal8Bit(shots), what,
                                                          QLatin1String(GetParam())));
        int measured = 0;
        for (QWidget* control : controls) {
            // What shows of it: a page scrolled part of a label out of sight.
            const QRect shown = control->visibleRegion().boundingRect();
            for (const QRect& region : textRegions(control)) {
                const QRect r = region & shown;
                if (r.isEmpty())
                    continue;
                const QRect inWindow(control->mapTo(&window, r.topLeft()), r.size());
                EXPECT_GE(inkContrast(image, inWindow), host::ReadableContrast)
                    << what.toStdString() << ": " << control->objectName().toStdString() << " under the "
                    << GetParam() << " palette";
                ++measured;
            }
        }
        return measured;
    }

    std::unique_ptr<FormWindow> window(const char* name)
    {
        std::unique_ptr<FormWindow> w(qobject_cast<FormWindow*>(createWindowWithoutStartup(QLatin1String(name))));
        EXPECT_TRUE(w && w->isBuilt()) << name;
        return w;
    }

private:
    QPalette m_before;
};

TEST_P(ContrastTest, MainWindow)
{
    const std::string file = makeFile(QStringLiteral("one.txt"));
    MessageLog boxes;
    frmMain w;
    w.setFirstUseRecord(FirstUseRecord(QDir(tmp.path()).filePath(QStringLiteral("config"))));
    ASSERT_TRUE(loadAndWait(w, {file}));
    setControlProperty(w.control(QStringLiteral("txtConfirm")), "Text", QStringLiteral("Confirm"));
    check(w, QStringLiteral("main"));
}

TEST_P(ContrastTest, ProgressWindow)
{
    auto w = window("frmBusy");
    setControlProperty(w->control(QStringLiteral("lblAllFiles")), "Caption", QStringLiteral("File 1 of 3"));
    setControlProperty(w->control(QStringLiteral("txtFile")), "Text", QString::fromStdString(path("one.txt")));
    check(*w, QStringLiteral("busy"));
}

TEST_P(ContrastTest, FileListAndPicker)
{
    const std::string file = makeFile(QStringLiteral("one.txt"));
    tessivane::model::ShredModel model;
    ASSERT_TRUE(model.takePath(file));
    ASSERT_TRUE(waitUntil([&] { return !model.busy(); }));
    frmFileList list(&model);
    list.Populate(model.list());
    // A selected row: its text on the selection's fill.
    setControlProperty(list.control(QStringLiteral("lstFiles")), "ListIndex", 0);
    check(list, QStringLiteral("filelist"));

    auto picker = window("frmFileSelect");
    setControlProperty(picker->control(QStringLiteral("McListBox1")), "ListIndex", 0);
    check(*picker, QStringLiteral("picker"));
}

TEST_P(ContrastTest, HelpPages)
{
    auto w = window("frmHelp");
    QWidget* tabs = w->control(QStringLiteral("C1Tab1"));
    for (int page = 0; page < controlProperty(tabs, "NumTabs").toInt(); ++page) {
        setControlProperty(tabs, "CurrTab", page);
        check(*w, QStringLiteral("help%1").arg(page));
    }
}

TEST_P(ContrastTest, ErrorListAndFreeSpace)
{
    auto errors = window("frmErrorList");
    tessivane::FailureRecord failure;
    failure.path = "/t/f";
    failure.reason = "cannot open for writing: Operation not permitted";
    static_cast<frmErrorList&>(*errors).Fill({failure});
    static_cast<frmErrorList&>(*errors).setReport("{}\n");
    auto* rows = qobject_cast<ListBox*>(errors->control(QStringLiteral("List1")));
    ASSERT_NE(rows, nullptr);
    rows->list()->setCurrentRow(0);
    check(*errors, QStringLiteral("errors"));

    auto space = window("frmFreeSpace");
    check(*space, QStringLiteral("freespace"));
}

INSTANTIATE_TEST_SUITE_P(Palettes, ContrastTest, ::testing::Values("light", "dark", "highcontrast"));

} // namespace
