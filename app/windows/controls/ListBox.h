#pragma once

#include "host/HostedControl.h"
#include "host/SystemColours.h"

class QListWidget;

namespace tessivane::windows {

// A plain list box of text rows.
class ListBox : public host::HostedControl {
    Q_OBJECT
    Q_PROPERTY(int ListCount READ ListCount)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(QFont Font READ Font WRITE setFont_)
public:
    // Defaults of a new control and of entries missing from the bag.
    static constexpr host::OleColour DefaultBackColor = host::SysColour::Window;
    static constexpr host::OleColour DefaultForeColor = host::SysColour::WindowText;

    explicit ListBox(QWidget* parent = nullptr);

    Q_INVOKABLE void AddItem(const QString& item);
    Q_INVOKABLE void Clear();
    int ListCount() const;
    // The row at `index` (0-based); empty when out of range.
    Q_INVOKABLE QString List(int index) const;

    uint BackColor() const { return m_backColor; }
    void setBackColor(uint colour);
    uint ForeColor() const { return m_foreColor; }
    void setForeColor(uint colour);
    QFont Font() const { return font(); }
    void setFont_(const QFont& f);

    QListWidget* list() const { return m_list; }

    void initProperties() override;
    void readProperties(const host::PropertyBag& bag) override;
    void writeProperties(host::PropertyBag& bag) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Properties; // the property rows, in bag order
    static const Properties& properties();
    void applyLook();

    QListWidget* m_list;
    host::OleColour m_backColor = DefaultBackColor;
    host::OleColour m_foreColor = DefaultForeColor;
};

} // namespace tessivane::windows
