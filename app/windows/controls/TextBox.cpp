#include "app/windows/controls/TextBox.h"

#include "host/SystemColours.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace tessivane::windows {

namespace {
constexpr host::OleColour DefaultBack = host::SysColour::Window;
constexpr host::OleColour DefaultFore = host::SysColour::WindowText;
constexpr short DefaultBorder = 1;
} // namespace

TextBox::TextBox(QWidget* parent) : HostedControl(parent), m_backColor(DefaultBack), m_foreColor(DefaultFore)
{
    makeEditor();
}

void TextBox::makeEditor()
{
    const QString text = m_line || m_multi ? Text() : QString();
    delete m_line;
    delete m_multi;
    m_line = nullptr;
    m_multi = nullptr;
    QWidget* editor = nullptr;
    if (m_multiLine) {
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
    if (m_line) {
        m_line->setReadOnly(m_locked);
        m_line->setFrame(m_borderStyle != 0);
    } else {
        m_multi->setReadOnly(m_locked);
        m_multi->setFrameShape(m_borderStyle != 0 ? QFrame::StyledPanel : QFrame::NoFrame);
        // Without a frame the text starts at the control's edge.
        m_multi->document()->setDocumentMargin(m_borderStyle != 0 ? 4 : 1);
    }
}

QWidget* TextBox::editor() const { return m_line ? static_cast<QWidget*>(m_line) : m_multi; }

QString TextBox::Text() const { return m_line ? m_line->text() : m_multi->toPlainText(); }

void TextBox::setText(const QString& text)
{
    if (text == Text())
        return;
    if (m_line)
        m_line->setText(text);
    else
        m_multi->setPlainText(text);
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
    applyLook();
    notifyPropertyChanged(QStringLiteral("BorderStyle"));
}

void TextBox::setEnabled_(bool on)
{
    if (on == isEnabled())
        return;
    setEnabled(on);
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
    if (m_line)
        m_line->setText(bag.read(QStringLiteral("Text"), QString()));
    else
        m_multi->setPlainText(bag.read(QStringLiteral("Text"), QString()));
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
