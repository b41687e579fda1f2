#pragma once
#include "app/controls/Export.h"
#include "app/controls/ProgressBarDrawing.h"
#include "host/HostedControl.h"
#include "host/PropertyTable.h"

#include <QImage>
#include <cstdint>
#include <optional>

class QLabel;

namespace appcontrols {

// A horizontal progress bar: Value / Max of its width filled in one of eight
// drawing styles (1 solid, 2 blended, 3 gradient, 4 gradient blocks, 5 chunks
// on a track, 6 tiled, 7 revealed, 8 squeezed picture; any other number draws
// a classic block bar), with an optional percentage in the middle.
//
// Everything is drawn into one persistent image, the inner surface PB, which
// carries the control's BorderStyle (1: a one-pixel border) and Appearance
// (1: the border is sunken, 0: flat). A hidden label, lblVal, holds the
// percentage text; its size centres the text.
class APPCONTROLS_EXPORT AdvProgressBar : public host::HostedControl {
    Q_OBJECT
    // Style holds a number (as the bag stores it) whose names are the styles'.
    Q_CLASSINFO("enum:Style", "appcontrols::pbdraw::BarStyle")
    Q_PROPERTY(bool AutoRedraw READ AutoRedraw WRITE setAutoRedraw)
    Q_PROPERTY(int Max READ Max WRITE setMax)
    Q_PROPERTY(int Value READ Value WRITE setValue)
    Q_PROPERTY(bool ShowText READ ShowText WRITE setShowText)
    Q_PROPERTY(short Appearance READ Appearance WRITE setAppearance)
    Q_PROPERTY(short BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(int Style READ Style WRITE setStyle)
    Q_PROPERTY(uint TextColor READ TextColor WRITE setTextColor)
    Q_PROPERTY(uint BarColor2 READ BarColor2 WRITE setBarColor2)
    Q_PROPERTY(uint BarColor1 READ BarColor1 WRITE setBarColor1)
    Q_PROPERTY(QImage CustomPicture READ CustomPicture WRITE setCustomPicture)
    Q_PROPERTY(QImage CustomFrame READ CustomFrame WRITE setCustomFrame)

public:
    // Max assigned while the host is in design mode.
    static constexpr int ErrorSetAtDesignTime = 381;
    static constexpr int ChunkStyle = int(pbdraw::BarStyle::Chunks);

    explicit AdvProgressBar(QWidget* parent = nullptr);
    ~AdvProgressBar() override;

    void initProperties() override;
    void readProperties(const host::PropertyBag& bag) override;
    void writeProperties(host::PropertyBag& bag) const override;

    bool AutoRedraw() const { return m_autoRedraw; }
    int Max() const { return m_max; }
    int Value() const { return m_value; }
    bool ShowText() const { return m_showText; }
    short Appearance() const { return m_appearance; }
    short BorderStyle() const { return m_borderStyle; }
    int Style() const { return m_style; }
    uint TextColor() const { return m_textColor; }
    uint BarColor2() const { return m_barColor2; }
    uint BarColor1() const { return m_barColor1; }
    QImage CustomPicture() const { return m_customPicture; }
    QImage CustomFrame() const { return m_customFrame; }

    void setAutoRedraw(bool on);
    // Refused in design mode: nothing changes and propertyError(381, ...) is raised.
    void setMax(int max);
    // A value above Max stores Max; there is no lower bound.
    void setValue(int value);
    void setShowText(bool on);
    void setAppearance(short appearance);
    void setBorderStyle(short borderStyle);
    void setStyle(int style);
    void setTextColor(uint colour);
    void setBarColor2(uint colour);
    void setBarColor1(uint colour);
    void setCustomPicture(const QImage& picture);
    void setCustomFrame(const QImage& picture);

    // The surface as drawn (the whole control, border included). Styles that
    // keep no drawing memory draw when next painted or read, so reading the
    // picture draws whatever assignment is pending first.
    const QImage& image() const;
    // The surface's drawing area inside its border, in image coordinates.
    QRect drawingArea() const;
    // lblVal: its text is the last percentage worked out, its visibility follows ShowText.
    const QLabel& valueLabel() const;

signals:
    void KeyDown(short& KeyCode, short& Shift);
    void KeyPress(short& KeyAscii);
    void KeyUp(short& KeyCode, short& Shift);
    void MouseMove(short& Button, short& Shift, float& X, float& Y);
    void MouseUp(short& Button, short& Shift, float& X, float& Y);
    void MouseDown(short& Button, short& Shift, float& X, float& Y);
    // A property assignment was refused (number 381: Max set in design mode).
    void propertyError(int number, const QString& description);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Redraw {
        None,    // the look does not depend on the property
        IfShown, // value or range: skipped when the picture would come out the same
        Full,    // anything else the picture depends on
        Surface, // the border: the surface is rebuilt first
    };
    struct Properties; // the property rows, in bag order
    static const Properties& properties();
    // What a change redraws, as the property table names it.
    void redrawIfShown();
    void redrawFull();
    void redrawSurface();

    void layoutSurface();
    void rebuildSurface();
    void repaintBar(Redraw redraw);
    // Styles 4 and 5 draw on top of what they drew last: they draw at every
    // assignment. The others draw lazily.
    bool drawsLazily() const;
    // Draws a pending lazy repaint, if any.
    void flushPicture();
    void drawOnce();
    pbdraw::BarInput barInput() const;
    void updateLabel(const pbdraw::BarInput& in);
    void raiseMouse(void (AdvProgressBar::*signal)(short&, short&, float&, float&), QMouseEvent* event);

    QWidget* m_surface = nullptr; // PB
    QLabel* m_lblVal = nullptr;
    QImage m_image;

    bool m_autoRedraw = false;
    std::int32_t m_max = 100;
    std::int32_t m_value = 100;
    bool m_showText = false;
    std::int16_t m_appearance = 1;
    std::int16_t m_borderStyle = 1;
    std::int32_t m_style = 1;
    host::OleColour m_textColor = 0;
    host::OleColour m_barColor2 = host::oleRgb(0, 255, 0);
    host::OleColour m_barColor1 = host::SysColour::Highlight;
    QImage m_customPicture;
    QImage m_customFrame;

    // Drawing memory.
    pbdraw::StyleMemory m_memory;
    bool m_hadBorder = false; // the surface's border before the chunk style was chosen
    bool m_chunkStyleOn = false;
    std::optional<pbdraw::PictureKey> m_drawnKey;
    bool m_stale = false; // a lazy repaint is pending
};

} // namespace appcontrols
