#pragma once
#include "app/controls/Export.h"

#include <QFont>
#include <QString>
#include <QWidget>
#include <limits>

namespace appcontrols::listbox {

// Where the tip goes for a cut-off row, in screen coordinates: over the row's
// text, as wide as the text when the screen has room to its right, else
// narrower with the text wrapped onto lines joined by CR LF. The whole tip
// stays on the screen: too near the right edge to wrap legibly it moves left,
// and a tall one moves up.
struct TipPlacement {
    QRect geometry;
    QString text;
    int textTop = 0;
};
struct TipInput {
    QString text; // the row's text as the tip shows it (cut to its last component)
    QFont font;   // bold for a bold row
    double rowPitch = 0;
    int row = 0;         // visible row, counted from the top row
    QPoint clientOrigin; // the list's client area on the screen
    int iconColumn = 0;
    int indent = 0;
    int screenRight = 0; // first x beyond the screen
    int screenLeft = std::numeric_limits<int>::min() / 2;
    int screenTop = std::numeric_limits<int>::min() / 2;
    int screenBottom = std::numeric_limits<int>::max() / 2; // first y below the screen
};
APPCONTROLS_EXPORT TipPlacement placeTip(const TipInput& in);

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
