#include "app/windows/FormWindow.h"

#include "host/Fonts.h"
#include "host/SystemColours.h"
#include "host/Twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QShortcut>
#include <QtDebug>

namespace tessivane::windows {

namespace {
QString layoutPath(const QString& formName) { return QStringLiteral(":/layouts/%1.json").arg(formName); }

// The texts of a layout a person reads: the window's caption, and each
// control's caption and tool tip. Translated under the form's name, so that
// the same words on two windows may read differently where they need to.
const char* const TranslatedProperties[] = {"Caption", "ToolTipText"};

void translateLayout(host::FormLayout& layout, const QString& formName)
{
    const QByteArray context = formName.toUtf8();
    const auto translated = [&](const QString& text) {
        return text.isEmpty() ? text : QCoreApplication::translate(context.constData(), text.toUtf8().constData());
    };
    layout.caption = translated(layout.caption);
    for (host::ControlLayout& c : layout.controls)
        for (const char* name : TranslatedProperties) {
            const QString key = QLatin1String(name);
            if (!c.properties.contains(key))
                continue;
            const QString text = c.properties.read(key, QString());
            const QString shown = translated(text);
            if (shown != text)
                c.properties.set(key, host::PropertyValue(shown));
        }
}
} // namespace

FormWindow::FormWindow(const QString& formName, QWidget* parent) : QDialog(parent, Qt::Window)
{
    setObjectName(formName);
    // The layouts name the classic faces; draw them with the installed ones.
    host::installFontSubstitutions();
    auto layout = host::FormLayout::load(layoutPath(formName), &m_error);
    if (!layout) {
        qWarning("%s: %s", qPrintable(formName), qPrintable(m_error));
        return;
    }
    m_layout = *layout;
    translateLayout(m_layout, formName);
    applyWindowSettings();
    auto controls = host::buildForm(m_layout, this, true, &m_error);
    if (!controls) {
        qWarning("%s: %s", qPrintable(formName), qPrintable(m_error));
        return;
    }
    m_controls = *controls;
    // The extender's tool tip, kept in the control's bag.
    for (const host::ControlLayout& c : m_layout.controls) {
        const QString tip = c.properties.read(QStringLiteral("ToolTipText"), QString());
        if (!tip.isEmpty())
            m_controls.value(c.name)->setToolTip(tip);
    }
    m_built = true;
}

void FormWindow::applyWindowSettings()
{
    const host::PropertyBag& bag = m_layout.properties;
    setWindowTitle(m_layout.caption);

    const auto border = bag.read<std::int16_t>(QStringLiteral("BorderStyle"), BorderSizable);
    const bool controlBox = bag.read(QStringLiteral("ControlBox"), true);
    const bool minButton = bag.read(QStringLiteral("MinButton"), true);
    const bool maxButton = bag.read(QStringLiteral("MaxButton"), true);
    const bool inTaskbar = bag.read(QStringLiteral("ShowInTaskbar"), true);
    // A tool window (small title bar, kept out of the task bar) is Qt's Tool.
    Qt::WindowFlags flags = (border == BorderFixedToolWindow || !inTaskbar) ? Qt::Tool : Qt::Window;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (controlBox)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (controlBox && minButton)
        flags |= Qt::WindowMinimizeButtonHint;
    if (controlBox && maxButton && border == BorderSizable)
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);

    const QSize size(qRound(host::twipsToPixels(m_layout.widthTwips)),
                     qRound(host::twipsToPixels(m_layout.heightTwips)));
    if (border == BorderSizable)
        resize(size);
    else
        setFixedSize(size);

    const auto back = bag.read(QStringLiteral("BackColor"), host::Colour{host::SysColour::ButtonFace});
    const QColor backColour = host::toQColor(back.value);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, backColour);
    // What the toolkit draws straight on the window (the tabs' captions) reads
    // on a fixed background under a dark palette too.
    if (!host::isSystemColour(back.value))
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            pal.setColor(group, QPalette::WindowText,
                         host::readableOn(pal.color(group, QPalette::WindowText), backColour));
    setPalette(pal);
    setAutoFillBackground(true);

    const QString icon = bag.read(QStringLiteral("Icon"), QString());
    if (!icon.isEmpty())
        setWindowIcon(QIcon(icon));
}

void FormWindow::refuse(const QString& name, const QString& className)
{
    const QString why = QStringLiteral("no control %1 of class %2").arg(name, className);
    qWarning("%s: %s", qPrintable(objectName()), qPrintable(why));
    m_built = false;
    m_error = m_error.isEmpty() ? why : m_error + QStringLiteral("; ") + why;
}

void FormWindow::setDefaultAction(std::function<void()> action)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, action);
}

void FormWindow::setCancelAction(std::function<void()> action)
{
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, std::move(action));
}

void FormWindow::placeOnScreen()
{
    const auto position = m_layout.properties.read<std::int16_t>(QStringLiteral("StartUpPosition"), 3);
    if (position != StartCentreScreen)
        return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void FormWindow::showModal()
{
    placeOnScreen();
    // Application-modal until hidden or closed, however that comes about.
    exec();
}

void FormWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        emit hidden();
}

void FormWindow::keyPressEvent(QKeyEvent* event) { QWidget::keyPressEvent(event); }

void FormWindow::showEvent(QShowEvent* event) { QWidget::showEvent(event); }

void FormWindow::closeEvent(QCloseEvent* event)
{
    // Accepted as any window's close; a dialog's would reject it first.
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

} // namespace tessivane::windows
