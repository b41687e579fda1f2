#include "app/windows/controls/TabContainer.h"

#include "host/SystemColours.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace tessivane::windows {

namespace {
constexpr host::OleColour DefaultBack = host::SysColour::ButtonFace;
} // namespace

TabContainer::TabContainer(QWidget* parent)
    : HostedControl(parent), m_tabBar(new QTabBar(this)), m_backColor(DefaultBack)
{
    m_tabBar->setDrawBase(false);
    m_tabBar->setExpanding(false);
    // The tabs take the keyboard focus given to the container.
    setFocusProxy(m_tabBar);
    connect(m_tabBar, &QTabBar::currentChanged, this, [this](int tab) {
        if (tab < 0 || tab == m_current)
            return;
        const int previous = m_current;
        m_current = tab;
        showCurrentPage();
        notifyPropertyChanged(QStringLiteral("CurrTab"));
        emit Click(previous);
    });
}

QList<QWidget*> TabContainer::pages() const
{
    QList<QWidget*> out;
    for (QObject* o : children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && w != m_tabBar && !w->isWindow())
            out.append(w);
    }
    return out;
}

QWidget* TabContainer::page(int tab) const { return pages().value(tab); }

void TabContainer::applyCaptions()
{
    const QStringList captions = m_caption.split(CaptionSeparator);
    const QSignalBlocker quiet(m_tabBar);
    while (m_tabBar->count() > captions.size())
        m_tabBar->removeTab(m_tabBar->count() - 1);
    for (int i = 0; i < captions.size(); ++i) {
        if (i < m_tabBar->count())
            m_tabBar->setTabText(i, captions[i]);
        else
            m_tabBar->addTab(captions[i]);
    }
    m_current = std::clamp(m_current, 0, std::max(0, m_tabBar->count() - 1));
    m_tabBar->setCurrentIndex(m_current);
    m_tabBar->resize(width(), m_tabBar->sizeHint().height());
    showCurrentPage();
}

void TabContainer::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    applyCaptions();
    notifyPropertyChanged(QStringLiteral("Caption"));
}

int TabContainer::CurrTab() const { return m_current; }

void TabContainer::setCurrTab(int tab)
{
    if (tab < 0 || tab >= m_tabBar->count())
        return;
    m_tabBar->setCurrentIndex(tab);
}

int TabContainer::NumTabs() const { return m_tabBar->count(); }

void TabContainer::setBackColor(uint colour)
{
    if (colour == m_backColor)
        return;
    m_backColor = colour;
    update();
    notifyPropertyChanged(QStringLiteral("BackColor"));
}

void TabContainer::setFont_(const QFont& f)
{
    setFont(f);
    m_tabBar->resize(width(), m_tabBar->sizeHint().height());
    notifyPropertyChanged(QStringLiteral("Font"));
}

void TabContainer::initProperties() { setFont(ambientFont()); }

void TabContainer::readProperties(const host::PropertyBag& bag)
{
    m_backColor = bag.read(QStringLiteral("BackColor"), host::Colour{DefaultBack}).value;
    setFont(bag.read(QStringLiteral("Font"), ambientFont()));
    m_current = bag.read<std::int16_t>(QStringLiteral("CurrTab"), 0);
    m_caption = bag.read(QStringLiteral("Caption"), QString());
    applyCaptions();
}

void TabContainer::writeProperties(host::PropertyBag& bag) const
{
    bag.write(QStringLiteral("BackColor"), host::Colour{m_backColor}, host::Colour{DefaultBack});
    bag.write(QStringLiteral("Font"), font(), ambientFont());
    bag.write<std::int16_t>(QStringLiteral("CurrTab"), static_cast<std::int16_t>(m_current), 0);
    bag.write(QStringLiteral("Caption"), m_caption, QString());
}

void TabContainer::showCurrentPage()
{
    const QList<QWidget*> all = pages();
    for (int i = 0; i < all.size(); ++i)
        all[i]->setVisible(i == m_current);
}

void TabContainer::showEvent(QShowEvent*)
{
    showCurrentPage();
    // Pages placed a little high must not cover the tabs.
    m_tabBar->raise();
}

void TabContainer::resizeEvent(QResizeEvent*) { m_tabBar->setGeometry(0, 0, width(), m_tabBar->sizeHint().height()); }

void TabContainer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int top = m_tabBar->height() - 1;
    const QRect pageArea(0, top, width(), height() - top);
    p.fillRect(pageArea, host::toQColor(m_backColor));
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = pageArea;
    frame.shape = QTabBar::RoundedNorth;
    frame.tabBarSize = m_tabBar->size();
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p, this);
}

} // namespace tessivane::windows
