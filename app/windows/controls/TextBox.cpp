#include "app/windows/controls/TextBox.h"

#include "host/SystemColours.h"

#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextLayout>
#include <cmath>

namespace tessivane::windows {

namespace {
constexpr host::OleColour DefaultBack = host::SysColour::Window;
constexpr host::OleColour DefaultFore = host::SysColour::WindowText;
constexpr short DefaultBorder = 1;
// Space between the text and the control's edge, with and without a frame.
constexpr int FramedMargin = 4;
constexpr int PlainMargin = 1;
} // namespace

// Multi-line text that cannot be edited, laid out and wrapped as the plain
// text editor does (same wrap mode, margins and line spacing), but only when
// it is painted: setting the text costs nothing more than storing it.
class TextView : public QWidget {
public:
    explicit TextView(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }

    QString text() const { return m_text; }
    void setText(const QString& text)
    {
        m_text = text;
        update();
    }
    void setMargin(int margin)
    {
        m_margin = margin;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Text));
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        qreal y = m_margin;
        // One paragraph per line of the text, each wrapped to the width.
        for (const QString& paragraph : m_text.split(QLatin1Char('\n'))) {
            QTextLayout layout(paragraph, font(), this);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLeadingIncluded(true);
                line.setLineWidth(width() - 2 * m_margin);
                line.setPosition(QPointF(m_margin, y));
                y += line.height();
                if (line.leading() < 0)
                    y += std::ceil(line.leading());
            }
            layout.endLayout();
            layout.draw(&p, QPointF());
            if (y > height())
                break;
        }
    }

private:
    QString m_text;
    int m_margin = FramedMargin;
};

TextBox::TextBox(QWidget* parent) : HostedControl(parent), m_backColor(DefaultBack), m_foreColor(DefaultFore)
{
    makeEditor();
}

void TextBox::makeEditor()
{
    const QString text = m_line || m_multi || m_view ? Text() : QString();
    delete m_line;
    delete m_multi;
    delete m_view;
    m_line = nullptr;
    m_multi = nullptr;
    m_view = nullptr;
    QWidget* editor = nullptr;
    if (wantsView()) {
        m_view = new TextView(this);
        m_view->setText(text);
        editor = m_view;
    } else if (m_multiLine) {
        m_multi = new QPlainTextEdit(this);
        m_multi->setPlainText(text);
        m_multi->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        m_multi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_multi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        connect(m_multi, &QPlainTextEdit::textChanged, this, &TextBox::Change);
        editor = m_multi;
    } else {
        m_line = new QLineEdit(text, this);
        connect(m_line, &QLineEdit::textChanged, this, &TextBox::Change);
        editor = m_line;
    }
    editor->setGeometry(rect());
    editor->show();
    setFocusProxy(editor);
    setFocusPolicy(editor->focusPolicy());
    applyLook();
}

void TextBox::applyLook()
{
    QWidget* e = editor();
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, host::toQColor(m_backColor));
    pal.setColor(QPalette::Text, host::toQColor(m_foreColor));
    e->setPalette(pal);
    e->setFont(font());
    // Without a frame the text starts at the control's edge.
    const int margin = m_borderStyle != 0 ? FramedMargin : PlainMargin;
    if (m_line) {
        m_line->setReadOnly(m_locked);
        m_line->setFrame(m_borderStyle != 0);
    } else if (m_multi) {
        m_multi->setReadOnly(m_locked);
        m_multi->setFrameShape(m_borderStyle != 0 ? QFrame::StyledPanel : QFrame::NoFrame);
        m_multi->document()->setDocumentMargin(margin);
    } else {
        m_view->setBackgroundRole(QPalette::Base);
        m_view->setMargin(margin);
    }
}

QWidget* TextBox::editor() const
{
    if (m_line)
        return m_line;
    if (m_multi)
        return m_multi;
    return m_view;
}

QString TextBox::Text() const
{
    if (m_line)
        return m_line->text();
    if (m_multi)
        return m_multi->toPlainText();
    return m_view->text();
}

void TextBox::showText(const QString& text)
{
    if (m_line)
        m_line->setText(text);
    else if (m_multi)
        m_multi->setPlainText(text);
    else
        m_view->setText(text);
}

void TextBox::setText(const QString& text)
{
    if (text == Text())
        return;
    showText(text);
    notifyPropertyChanged(QStringLiteral("Text"));
}

void TextBox::setLocked(bool on)
{
    if (on == m_locked)
        return;
    m_locked = on;
    applyLook();
    notifyPropertyChanged(QStringLiteral("Locked"));
}

void TextBox::setBorderStyle(short style)
{
    if (style == m_borderStyle)
        return;
    m_borderStyle = style;
    if (m_multiLine && (m_view != nullptr) != wantsView())
        makeEditor();
    else
        applyLook();
    notifyPropertyChanged(QStringLiteral("BorderStyle"));
}

void TextBox::setEnabled_(bool on)
{
    if (on == isEnabled())
        return;
    setEnabled(on);
    if (m_multiLine && (m_view != nullptr) != wantsView())
        makeEditor();
    notifyPropertyChanged(QStringLiteral("Enabled"));
}

void TextBox::setBackColor(uint colour)
{
    if (colour == m_backColor)
        return;
    m_backColor = colour;
    applyLook();
    notifyPropertyChanged(QStringLiteral("BackColor"));
}

void TextBox::setForeColor(uint colour)
{
    if (colour == m_foreColor)
        return;
    m_foreColor = colour;
    applyLook();
    notifyPropertyChanged(QStringLiteral("ForeColor"));
}

void TextBox::setFont_(const QFont& f)
{
    setFont(f);
    applyLook();
    notifyPropertyChanged(QStringLiteral("Font"));
}

void TextBox::initProperties() { setFont(ambientFont()); }

void TextBox::readProperties(const host::PropertyBag& bag)
{
    m_multiLine = bag.read(QStringLiteral("MultiLine"), false);
    m_locked = bag.read(QStringLiteral("Locked"), false);
    m_borderStyle = bag.read<std::int16_t>(QStringLiteral("BorderStyle"), DefaultBorder);
    m_backColor = bag.read(QStringLiteral("BackColor"), host::Colour{DefaultBack}).value;
    m_foreColor = bag.read(QStringLiteral("ForeColor"), host::Colour{DefaultFore}).value;
    setFont(bag.read(QStringLiteral("Font"), ambientFont()));
    setEnabled(bag.read(QStringLiteral("Enabled"), true));
    makeEditor();
    showText(bag.read(QStringLiteral("Text"), QString()));
}

void TextBox::writeProperties(host::PropertyBag& bag) const
{
    bag.write(QStringLiteral("MultiLine"), m_multiLine, false);
    bag.write(QStringLiteral("Locked"), m_locked, false);
    bag.write<std::int16_t>(QStringLiteral("BorderStyle"), m_borderStyle, DefaultBorder);
    bag.write(QStringLiteral("BackColor"), host::Colour{m_backColor}, host::Colour{DefaultBack});
    bag.write(QStringLiteral("ForeColor"), host::Colour{m_foreColor}, host::Colour{DefaultFore});
    bag.write(QStringLiteral("Font"), font(), ambientFont());
    bag.write(QStringLiteral("Enabled"), isEnabled(), true);
    bag.write(QStringLiteral("Text"), Text(), QString());
}

void TextBox::resizeEvent(QResizeEvent*) { editor()->setGeometry(rect()); }

} // namespace tessivane::windows
