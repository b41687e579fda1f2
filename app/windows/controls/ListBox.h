#pragma once

#include "app/windows/controls/ColourControl.h"

class QListWidget;

namespace tessivane::windows {

// A plain list box of text rows.
class ListBox : public TextColourControl {
    Q_OBJECT
    Q_PROPERTY(int ListCount READ ListCount)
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

    QListWidget* list() const { return m_list; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void lookChanged() override;

private:
    QListWidget* m_list;
};

} // namespace tessivane::windows
