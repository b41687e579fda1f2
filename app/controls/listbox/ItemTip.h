#pragma once
#include "app/controls/Export.h"

#include <QFont>
#include <QString>
#include <QWidget>

namespace appcontrols::listbox {

// PicComplete: a small borderless window that floats above every other
// window and shows the full text of a cut-off row over the row itself. It
// takes neither input nor focus and has no task-bar entry.
class APPCONTROLS_EXPORT ItemTip : public QWidget {
    Q_OBJECT
public:
    static constexpr int TextLeft = 5;

    explicit ItemTip(QWidget* owner);

    void showText(const QString& text, const QFont& font, int textTop, const QRect& screenGeometry);
    const QString& text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    int m_textTop = 0;
};

} // namespace appcontrols::listbox
