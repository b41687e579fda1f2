#pragma once

#include "app/windows/FormWindow.h"

#include <QUrl>
#include <functional>

namespace tessivane::windows {

// The program's illustrated help: how to shred from the file manager, the
// windows with their screenshots, and the version, with a button that opens
// the project's web site. Shown without blocking from the main window's
// HELP, and modally from the first-run prompt.
class frmHelp : public FormWindow {
    Q_OBJECT
public:
    // Builds the window from its layout; the load sets the version line.
    explicit frmHelp(QWidget* parent = nullptr);

    // "Tessivane Version " + major.minor.revision of this build.
    static QString versionLine();
    // The project's web site as set in the build; empty when none was set
    // or the setting is not an http or https address.
    static QUrl webSite();
    // The address the web-site button opens (this build's by default); an
    // empty or unopenable one disables the button, with a tip saying why.
    void setWebSite(const QUrl& url);

    static QString WebSiteTip();
    static QString NoWebSiteTip();
    static QString NoBrowserMessage();
    // Only http and https addresses with a host are ever opened.
    static bool isOpenableAddress(const QUrl& url);

    // How an address is opened (the desktop's browser by default; tests
    // watch it here). False means nothing could open it.
    void setUrlOpener(std::function<bool(const QUrl&)> opener) { m_openUrl = std::move(opener); }

public slots:
    void qelBUTTON1_Click();
    void dxColorBtn1_Click();

private:
    void showWebSiteButton();

    std::function<bool(const QUrl&)> m_openUrl;
    QUrl m_webSite;
};

} // namespace tessivane::windows
