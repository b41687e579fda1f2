#pragma once
#include "labelctl/Export.h"

#include "host/PropertyPages.h"

#include <QUrl>
#include <array>
#include <functional>

class QLabel;

namespace labelctl {

/// The label's "About" page: our logo, the library's file name and version,
/// its makers and the project's web address. A click on the address opens it
/// with the desktop's browser; only http and https addresses are opened.
class LABELCTL_EXPORT AboutPage : public host::PropertyPage {
    Q_OBJECT
public:
    /// The page, filled in: it shows the same for every selection.
    explicit AboutPage(QWidget* parent = nullptr);

    /// "Version: " and the library's major, minor and revision numbers.
    static QString versionText();
    /// The logo, drawn here.
    static QImage logo(int size);

    /// The version line.
    QLabel* lblVERSION() const { return m_lblVERSION; }
    /// The web address, which opens on a click.
    QLabel* lblLINK() const { return m_lblLINK; }
    /// The page's other texts, 0 to 3.
    QLabel* lblLABEL(int index) const { return m_lblLABEL[std::size_t(index)]; }

    /// Opens the link's current text (what a click does). Returns false after
    /// showing the warning when it could not be opened.
    bool jump();

    /// How addresses are handed to the desktop (tests replace it).
    using Opener = std::function<bool(const QUrl&)>;
    /// Replaces how addresses are opened.
    void setOpener(Opener opener) { m_opener = std::move(opener); }

protected:
    /// Reimplemented from QObject: a click on the address opens it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_imgLOGO = nullptr;
    std::array<QLabel*, 4> m_lblLABEL{};
    QLabel* m_lblVERSION = nullptr;
    QLabel* m_lblLINK = nullptr;
    Opener m_opener;
};

} // namespace labelctl
