#pragma once

#include "app/windows/controls/ColourControl.h"

class QTabBar;

namespace tessivane::windows {

// A tab container: a row of tabs ("Caption" holds their captions separated
// by "|") over a framed page area. The controls placed directly in it are
// its pages, the first placed for the first tab and so on; only the current
// tab's page is shown. "CurrTab" is the current tab (0-based).
class TabContainer : public ColourControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int CurrTab READ CurrTab WRITE setCurrTab)
    Q_PROPERTY(int NumTabs READ NumTabs)
    Q_PROPERTY(QFont Font READ Font WRITE setFont_)
public:
    // The background of a new control and of a bag without one.
    static constexpr host::OleColour DefaultBackColor = host::SysColour::ButtonFace;

    explicit TabContainer(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    int CurrTab() const;
    void setCurrTab(int tab);
    int NumTabs() const;
    QFont Font() const { return font(); }
    void setFont_(const QFont& f) { changeFont(f); }

    // The page of a tab, nullptr when none was placed for it.
    QWidget* page(int tab) const;
    QTabBar* tabBar() const { return m_tabBar; }

    void initProperties() override;
    void readProperties(const host::PropertyBag& bag) override;
    void writeProperties(host::PropertyBag& bag) const override;

    static constexpr QChar CaptionSeparator = u'|';

signals:
    void Click(int PreviousTab);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void lookChanged() override;

private:
    struct Properties; // the property rows, in bag order
    static const Properties& properties();
    void fitTabBar();
    void applyCaptions();
    void showCurrentPage();
    QList<QWidget*> pages() const;

    QTabBar* m_tabBar;
    QString m_caption;
    int m_current = 0;
};

} // namespace tessivane::windows
