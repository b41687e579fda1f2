#pragma once

#include "app/windows/controls/ColourControl.h"

#include <cstdint>

namespace tessivane::windows {

// A plain text label: "Caption" in "Font" and "ForeColor", aligned left (0),
// right (1) or centred (2), wrapped at word boundaries when "WordWrap" is on;
// "BackStyle" 0 leaves the container's background showing through.
class PlainLabel : public TextColourControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(short Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(short BackStyle READ BackStyle WRITE setBackStyle)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE setWordWrap)
public:
    explicit PlainLabel(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    short Alignment() const { return m_alignment; }
    void setAlignment(short alignment);
    short BackStyle() const { return m_backStyle; }
    void setBackStyle(short style);
    bool WordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);

    static constexpr short AlignLeft = 0;
    static constexpr short AlignRight = 1;
    static constexpr short AlignCentre = 2;
    static constexpr short Transparent = 0;
    static constexpr short Opaque = 1;
    // Defaults of a new control and of entries missing from the bag.
    static constexpr host::OleColour DefaultBackColor = host::SysColour::ButtonFace;
    static constexpr host::OleColour DefaultForeColor = host::SysColour::ButtonText;

    void initProperties() override;
    void readProperties(const host::PropertyBag& bag) override;
    void writeProperties(host::PropertyBag& bag) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The caption's colour, readable on what is behind it.
    QColor textColour() const;

    struct Properties; // the property rows, in bag order
    static const Properties& properties();
    void redraw();

    QString m_caption;
    std::int16_t m_alignment = AlignLeft;
    std::int16_t m_backStyle = Opaque;
    bool m_wordWrap = false;
};

} // namespace tessivane::windows
