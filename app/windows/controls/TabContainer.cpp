/*
 * Builds a tab container from a QTabBar child plus the other child widgets, which serve as its
 * pages in the order they were added. applyCaptions splits the Caption text into the tab texts,
 * and m_current decides which page is visible. When the user picks another tab, the lambda
 * connected in the constructor updates m_current, shows the page, tells the host and raises Click.
 * Rebuilding the captions blocks the bar's signals so that none of that happens then.
 */
#include "app/windows/controls/TabContainer.h"

#include "host/PropertyTable.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace tessivane::windows {

TabContainer::TabContainer(QWidget* parent) : ColourControl(parent, DefaultBackColor), m_tabBar(new QTabBar(this))
{
    m_tabBar->setDrawBase(false);
    m_tabBar->setExpanding(false);
    // The tabs take the keyboard focus given to the container.
    setFocusProxy(m_tabBar);
    connect(m_tabBar, &QTabBar::currentChanged, this, [this](int tab) {
        // A negative index means the bar has no current tab; an index equal to m_current changes
        // nothing.
        if (tab < 0 || tab == m_current)
            return;
        const int previous = m_current;
        m_current = tab;
        showCurrentPage();
        notifyPropertyChanged(QStringLiteral("CurrTab"));
        // Click gets the tab that was current before, by which time the new page is already
        // showing.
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
    // Example: "A|B|C" gives three tabs; extra tabs are removed from the end and existing ones
    // renamed, so the tabs that remain keep their index.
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
    // Clamped because the tab count may have shrunk: a current tab of 4 with three captions
    // becomes 2.
    m_current = std::clamp(m_current, 0, std::max(0, m_tabBar->count() - 1));
    // Signals are blocked here, so m_current is set directly above and no Click is raised.
    m_tabBar->setCurrentIndex(m_current);
    m_tabBar->resize(width(), m_tabBar->sizeHint().height());
    showCurrentPage();
}

// In bag order; an equal value changes nothing. CurrTab is set through the
// tabs (which tell the host and raise Click); the table reads and writes it.
struct TabContainer::Properties : host::PropertyTable<TabContainer> {
    Properties() : PropertyTable(host::EqualValue::Ignore) {}

    Inherited<ColourControl> BackColor{*this, lookRows().BackColor};
    Inherited<ColourControl> Font{*this, lookRows().Font};
    // This row has no change callback: a value read from the bag takes effect through the
    // applyCaptions call in readProperties.
    Row<std::int16_t> CurrTab{*this,
                              "CurrTab",
                              [](const Self& c) { return static_cast<std::int16_t>(c.m_current); },
                              [](Self& c, const std::int16_t& tab) { c.m_current = tab; },
                              host::always(std::int16_t(0)),
                              host::always(std::int16_t(0))};
    Row<QString> Caption{*this,
                         "Caption",
                         [](const Self& c) { return c.m_caption; },
                         [](Self& c, const QString& v) { c.m_caption = v; },
                         host::always(QString()),
                         host::always(QString()),
                         &Self::applyCaptions};
};

const TabContainer::Properties& TabContainer::properties() { return host::propertyTable<Properties>(); }

void TabContainer::setCaption(const QString& caption) { properties().Caption.set(*this, caption); }

int TabContainer::CurrTab() const { return m_current; }

void TabContainer::setCurrTab(int tab)
{
    // An index outside the tabs is ignored; a valid one goes through the tab bar, so the
    // constructor's handler shows the page and raises Click.
    if (tab < 0 || tab >= m_tabBar->count())
        return;
    m_tabBar->setCurrentIndex(tab);
}

int TabContainer::NumTabs() const { return m_tabBar->count(); }

void TabContainer::lookChanged()
{
    update();
    fitTabBar();
}

void TabContainer::fitTabBar() { m_tabBar->resize(width(), m_tabBar->sizeHint().height()); }

void TabContainer::initProperties() { properties().initialise(*this); }

void TabContainer::readProperties(const host::PropertyBag& bag)
{
    properties().read(*this, bag);
    applyCaptions();
}

void TabContainer::writeProperties(host::PropertyBag& bag) const { properties().write(*this, bag); }

void TabContainer::showCurrentPage()
{
    // Every page but the current one is hidden, including pages that have no tab.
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
    // The page area starts one pixel above the tab bar's bottom edge so that the frame's top edge
    // lies under the tabs.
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
