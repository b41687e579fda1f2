/*
 * Builds the About page's fixed labels at twip positions, draws the logo in code and turns the
 * link label into a clickable address. The constructor makes the page the link's event filter, so
 * a left-button release on the link reaches eventFilter, which calls jump. jump accepts the link's
 * text only as an http or https address and hands it to m_opener, which is the desktop by default
 * or whatever setOpener installs. Anything that cannot be opened ends in a warning box.
 */
#include "labelctl/AboutPage.h"
#include "labelctl/PageLayout.h"

#include "host/MessageBoxService.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#ifndef LABELCTL_VERSION_MAJOR
// These are fallback numbers for when the build defines no version; versionText formats whichever
// set is in effect.
#define LABELCTL_VERSION_MAJOR 1
#define LABELCTL_VERSION_MINOR 0
#define LABELCTL_VERSION_PATCH 0
#endif
#ifndef LABELCTL_FILE_NAME
#define LABELCTL_FILE_NAME "liblabelctl.so"
#endif
#ifndef LABELCTL_WEBSITE
#define LABELCTL_WEBSITE ""
#endif

namespace labelctl {
namespace {

constexpr double LabelPoints = 8.25;
constexpr QRgb LinkBlue = 0xFF0000FFu; // stored as 0x00FF0000: blue
// At 15 twips per pixel, 720 twips are 48 pixels, the same 48-unit grid that logo() draws on.
constexpr int LogoTwips = 720;

bool isWebAddress(const QUrl& url)
{
    // The address needs a host as well as the scheme: "http:foo" parses as valid but has an empty
    // host, so it is refused.
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           !url.host().isEmpty();
}

} // namespace

AboutPage::AboutPage(QWidget* parent) : host::PropertyPage(QStringLiteral("About"), parent)
{
    setObjectName(QStringLiteral("About"));
    setMinimumSize(pageSize());
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(LabelPoints);

    m_imgLOGO = new QLabel(this);
    m_imgLOGO->setObjectName(QStringLiteral("imgLOGO"));
    m_imgLOGO->setGeometry(twipsRect(0, 0, LogoTwips, LogoTwips));
    // The logo is drawn at the label's width only after its geometry is set, so it fills the
    // square.
    m_imgLOGO->setPixmap(QPixmap::fromImage(logo(m_imgLOGO->width())));

    const auto make = [&](const char* name, const QString& text, QRect place) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(verdana);
        l->setGeometry(place);
        return l;
    };
    m_lblLABEL[0] = make("lblLABEL_0", QStringLiteral(LABELCTL_FILE_NAME), twipsRect(840, 240, 1935, 255));
    // The placeholder stays if the version cannot be had.
    m_lblVERSION = make("lblVERSION", QStringLiteral("Version: 1.0.0"), twipsRect(2880, 240, 1935, 255));
    m_lblVERSION->setText(versionText());
    m_lblLABEL[1] = make("lblLABEL_1", QStringLiteral("Developed by:"), twipsRect(840, 600, 1935, 255));
    m_lblLABEL[2] = make("lblLABEL_2", QStringLiteral("The Tessivane project"), twipsRect(840, 840, 1935, 255));
    m_lblLABEL[3] = make("lblLABEL_3", QStringLiteral("and its contributors"), twipsRect(840, 1080, 1935, 255));
    m_lblLINK = make("lblLINK", QStringLiteral(LABELCTL_WEBSITE), twipsRect(840, 1440, 2415, 255));
    QFont link = verdana;
    link.setUnderline(true);
    m_lblLINK->setFont(link);
    QPalette pal = m_lblLINK->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgb(LinkBlue));
    m_lblLINK->setPalette(pal);
    m_lblLINK->setCursor(Qt::PointingHandCursor);
    // The page filters the link label's events; without this, eventFilter never sees its clicks.
    m_lblLINK->installEventFilter(this);

    // The default opener uses the desktop's handler for the address, and its bool result decides
    // between success and the warning in jump.
    m_opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

QString AboutPage::versionText()
{
    return QStringLiteral("Version: %1.%2.%3")
        .arg(LABELCTL_VERSION_MAJOR)
        .arg(LABELCTL_VERSION_MINOR)
        .arg(LABELCTL_VERSION_PATCH);
}

QImage AboutPage::logo(int size)
{
    // A price-tag shape with a line of text marks: a label.
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Every coordinate below is on a 48-by-48 grid scaled by s: size 96 gives s = 2, which doubles
    // each point and the pen width.
    const double s = size / 48.0;
    QPainterPath tag;
    tag.moveTo(6 * s, 14 * s);
    tag.lineTo(14 * s, 6 * s);
    tag.lineTo(42 * s, 6 * s);
    tag.lineTo(42 * s, 42 * s);
    tag.lineTo(14 * s, 42 * s);
    tag.lineTo(6 * s, 34 * s);
    tag.closeSubpath();
    QLinearGradient face(0, 6 * s, 0, 42 * s);
    face.setColorAt(0, QColor(70, 150, 210));
    face.setColorAt(1, QColor(20, 80, 150));
    p.setPen(QPen(QColor(10, 50, 100), 1.5 * s));
    p.setBrush(face);
    p.drawPath(tag);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12 * s, 24 * s), 2.5 * s, 2.5 * s);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawRect(QRectF(19 * s, 16 * s, 18 * s, 3 * s));
    p.drawRect(QRectF(19 * s, 23 * s, 14 * s, 3 * s));
    p.setBrush(QColor(255, 210, 80));
    p.drawRect(QRectF(19 * s, 30 * s, 10 * s, 3 * s));
    return img;
}

bool AboutPage::jump()
{
    const QString text = m_lblLINK->text();
    // An empty link has nothing to open and counts as success, so no warning is shown.
    if (text.isEmpty())
        return true;
    // Only a web address goes to the desktop: any other text could name a
    // program or a file to start.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    // The opener runs only for a web address and only when one is set. A refused address, a
    // missing opener or an opener that returns false all fall through to the warning.
    if (isWebAddress(url) && m_opener && m_opener(url))
        return true;
    // The warning quotes the link's text untrimmed, as the label shows it.
    host::showMessage({this, QMessageBox::Warning, QStringLiteral("Warning"),
                       QStringLiteral("Error jumping to:") + text, QMessageBox::Ok});
    return false;
}

bool AboutPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lblLINK && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        jump();
        // The release is consumed here, so the label does not handle it as well.
        return true;
    }
    return host::PropertyPage::eventFilter(watched, event);
}

} // namespace labelctl
