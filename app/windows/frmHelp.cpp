#include "app/windows/frmHelp.h"

#include "app/windows/controls/PlainLabel.h"
#include "facetkit/qelBUTTON.h"
#include "host/MessageBoxService.h"

#include <QDesktopServices>

#ifndef TESSIVANE_VERSION_MAJOR
#error "the build sets the version (TESSIVANE_VERSION_MAJOR, _MINOR, _PATCH)"
#endif
#ifndef TESSIVANE_WEBSITE
#error "the build sets the project's web address (TESSIVANE_WEBSITE)"
#endif

namespace tessivane::windows {

QString frmHelp::WebSiteTip() { return tr("Click here to visit the web site."); }

QString frmHelp::NoWebSiteTip() { return tr("No web site was configured when this copy was built."); }

QString frmHelp::NoBrowserMessage()
{
    return tr("No web browser could be started to open %1.\nOpen the address in a browser of your choice.");
}

frmHelp::frmHelp(QWidget* parent) : FormWindow(QStringLiteral("frmHelp"), parent)
{
    // Owned by a window, the help is a dialog to the window system: only
    // such a window is made transient for its owner (WM_TRANSIENT_FOR on
    // X11), which keeps it in front of the owner.
    if (parent)
        setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    wire(QStringLiteral("qelBUTTON1"), &qelBUTTON::Click, &frmHelp::qelBUTTON1_Click);
    wire(QStringLiteral("dxColorBtn1"), &qelBUTTON::Click, &frmHelp::dxColorBtn1_Click);
    // No close button: Return and Escape leave as OK does.
    setDefaultAction([this] { dxColorBtn1_Click(); });
    setCancelAction([this] { dxColorBtn1_Click(); });
    // Window load: the version line.
    if (auto* version = require<PlainLabel>(QStringLiteral("lblVersionInfo")))
        version->setCaption(versionLine());
    setWebSite(webSite());
}

void frmHelp::setWebSite(const QUrl& url)
{
    m_webSite = isOpenableAddress(url) ? url : QUrl();
    showWebSiteButton();
}

void frmHelp::showWebSiteButton()
{
    auto* button = qobject_cast<qelBUTTON*>(control(QStringLiteral("qelBUTTON1")));
    if (!button)
        return;
    const bool configured = !m_webSite.isEmpty();
    button->setEnabled(configured);
    button->setToolTip(configured ? WebSiteTip() : NoWebSiteTip());
}

QString frmHelp::versionLine()
{
    return tr("Tessivane Version %1.%2.%3")
        .arg(TESSIVANE_VERSION_MAJOR)
        .arg(TESSIVANE_VERSION_MINOR)
        .arg(TESSIVANE_VERSION_PATCH);
}

bool frmHelp::isOpenableAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty() && url.userInfo().isEmpty();
}

QUrl frmHelp::webSite()
{
    const QUrl url(QStringLiteral(TESSIVANE_WEBSITE), QUrl::StrictMode);
    return isOpenableAddress(url) ? url : QUrl();
}

void frmHelp::qelBUTTON1_Click()
{
    // Nothing but the project's own http(s) address is handed to the desktop.
    if (m_webSite.isEmpty())
        return;
    const bool opened = m_openUrl ? m_openUrl(m_webSite) : QDesktopServices::openUrl(m_webSite);
    if (!opened)
        host::showMessage({this, QMessageBox::Warning, host::applicationTitle(),
                           NoBrowserMessage().arg(m_webSite.toString()), QMessageBox::Ok});
}

void frmHelp::dxColorBtn1_Click() { close(); }

} // namespace tessivane::windows
