#include "app/windows/controls/TextBox.h"

#include "host/PropertyTable.h"

#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextLayout>
#include <cmath>

namespace tessivane::windows {

namespace {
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

TextBox::TextBox(QWidget* parent) : TextColourControl(parent, DefaultBackColor, DefaultForeColor) { makeEditor(); }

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
    passLookTo(editor());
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

// In bag order; an equal value changes nothing. MultiLine is fixed when
// the box is loaded; Text lives in the edit field.
struct TextBox::Properties : host::PropertyTable<TextBox> {
    Properties() : PropertyTable(host::EqualValue::Ignore) {}

    Row<bool> MultiLine{*this, "MultiLine", &Self::m_multiLine, false};
    Row<bool> Locked{*this, "Locked", &Self::m_locked, false, &Self::applyLook};
    Row<std::int16_t> BorderStyle{*this, "BorderStyle", &Self::m_borderStyle, DefaultBorderStyle, &Self::reshape};
    Inherited<ColourControl> BackColor{*this, lookRows().BackColor};
    Inherited<ColourControl> ForeColor{*this, lookRows().ForeColor};
    Inherited<ColourControl> Font{*this, lookRows().Font};
    host::EnabledRow<Self> Enabled{*this, &Self::reshape};
    Row<QString> Text{*this,
                      "Text",
                      [](const Self& c) { return c.Text(); },
                      [](Self& c, const QString& v) { c.showText(v); },
                      host::always(QString()),
                      host::always(QString())};
};

const TextBox::Properties& TextBox::properties() { return host::propertyTable<Properties>(); }

void TextBox::setText(const QString& text) { properties().Text.set(*this, text); }

void TextBox::setLocked(bool on) { properties().Locked.set(*this, on); }

void TextBox::setBorderStyle(short style) { properties().BorderStyle.set(*this, style); }

void TextBox::setEnabled_(bool on) { properties().Enabled.set(*this, on); }

void TextBox::reshape()
{
    // A multi-line box that becomes (or stops being) a disabled one without
    // a frame changes its edit field for the view, or back.
    if (m_multiLine && (m_view != nullptr) != wantsView())
        makeEditor();
    else
        applyLook();
}

void TextBox::initProperties()
{
    properties().initialise(*this);
    makeEditor();
}

void TextBox::readProperties(const host::PropertyBag& bag)
{
    properties().read(*this, bag);
    makeEditor(); // of the kind the box now is, holding the text read
}

void TextBox::writeProperties(host::PropertyBag& bag) const { properties().write(*this, bag); }

void TextBox::resizeEvent(QResizeEvent*) { editor()->setGeometry(rect()); }

} // namespace tessivane::windows
