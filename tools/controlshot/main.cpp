// controlshot: renders a control (created by class identifier in user mode)
// or a window of the program (from its layout, without its start-up logic) to
// a PNG, for developers and reviewers.
//
//   controlshot CLASSID WIDTHxHEIGHT [Name=Value ...] [--print Name ...] -o FILE.png
//   controlshot --window NAME [Control.Name=Value ...] -o FILE.png
//   controlshot --pages CLASSID -o FILE.png   (the class's property pages, one under another)
//
// Message boxes raised meanwhile go to standard error instead of waiting for a
// click. Errors exit with status 2. Windows are shown in the language of the
// user's locale (LANG, LC_MESSAGES, LANGUAGE), as the program shows them.

#include "PropertyText.h"

#include "host/ControlRegistry.h"
#include "host/Fonts.h"
#include "host/HostedControl.h"
#include "host/MessageBoxService.h"
#include "host/PropertyPages.h"

#include "app/windows/Translations.h"
#include "app/windows/WindowFactory.h"

#include <QApplication>
#include <QImage>
#include <QMetaProperty>
#include <QPainter>
#include <QTabWidget>
#include <QRegularExpression>
#include <QTextStream>
#include <QWidget>
#include <cstdio>
#include <memory>

namespace {

constexpr int UsageError = 2;

QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

int fail(const QString& message)
{
    err() << "controlshot: " << message << Qt::endl;
    return UsageError;
}

int usage()
{
    err() << "usage: controlshot CLASSID WIDTHxHEIGHT [Name=Value ...] [--print Name ...] -o FILE.png\n"
             "       controlshot --window NAME [Control.Name=Value ...] -o FILE.png\n"
             "       controlshot --pages CLASSID -o FILE.png\n"
             "       controlshot --list\n";
    err().flush();
    return UsageError;
}

QMetaProperty findProperty(const QObject* o, const QString& name)
{
    const QMetaObject* mo = o->metaObject();
    const int index = mo->indexOfProperty(name.toLatin1().constData());
    return index >= 0 ? mo->property(index) : QMetaProperty();
}

bool save(QWidget* w, const QString& path)
{
    w->show();
    QApplication::processEvents();
    const QImage img = w->grab().toImage();
    return img.save(path, "PNG");
}

// An error the control raised to its caller while a property was read or
// written: named, and the run ends with status 2.
int raisedError(QObject* object, const QString& name)
{
    auto* hosted = qobject_cast<host::HostedControl*>(object);
    if (!hosted)
        return 0;
    if (const auto error = hosted->takeError())
        return fail(QStringLiteral("%1: error %2: %3").arg(name).arg(error->number).arg(error->description));
    return 0;
}

// Sets a property of a control or of the window itself, named as
// Control.Name=Value (for instance C1Tab1.CurrTab=2).
int assign(QObject* object, const QString& assignment, const QString& owner)
{
    const int eq = assignment.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return fail(QStringLiteral("expected Name=Value, got '%1'").arg(assignment));
    const QString name = assignment.left(eq);
    const QMetaProperty p = findProperty(object, name);
    if (!p.isValid() || !p.isWritable())
        return fail(QStringLiteral("unknown property '%1' of %2").arg(name, owner));
    QString error;
    const auto value = controlshot::valueFromText(p, assignment.mid(eq + 1), &error);
    if (!value)
        return fail(error);
    if (!p.write(object, *value))
        return fail(QStringLiteral("%1 refused the value '%2'").arg(name, assignment.mid(eq + 1)));
    return raisedError(object, name);
}

int renderWindow(const QString& name, const QStringList& assignments, const QString& out)
{
    std::unique_ptr<QWidget> window(createWindowWithoutStartup(name));
    if (!window)
        return fail(QStringLiteral("unknown window '%1'").arg(name));
    for (const QString& a : assignments) {
        const int dot = a.indexOf(QLatin1Char('.'));
        if (dot <= 0 || dot > a.indexOf(QLatin1Char('=')))
            return fail(QStringLiteral("expected Control.Name=Value, got '%1'").arg(a));
        auto* control = window->findChild<QWidget*>(a.left(dot));
        if (!control)
            return fail(QStringLiteral("window %1 has no control '%2'").arg(name, a.left(dot)));
        if (const int status = assign(control, a.mid(dot + 1), a.left(dot)))
            return status;
    }
    if (!save(window.get(), out))
        return fail(QStringLiteral("cannot write %1").arg(out));
    return 0;
}

// The page dialog of a newly placed control, once per page, one under another.
int renderPages(const QString& classId, const QString& out)
{
    std::unique_ptr<QWidget> control(host::ControlRegistry::create(classId, nullptr));
    if (!control)
        return fail(QStringLiteral("unknown class '%1'").arg(classId));
    control->setObjectName(classId.section(QLatin1Char('.'), -1) + QLatin1Char('1'));
    if (auto* hosted = qobject_cast<host::HostedControl*>(control.get()))
        hosted->initProperties();
    std::vector<host::PropertyPage*> pages = host::createPropertyPages(classId);
    if (pages.empty())
        return fail(QStringLiteral("class '%1' has no property pages").arg(classId));
    host::PropertyPageDialog dialog(std::move(pages), {control.get()});
    dialog.show();
    QList<QImage> shots;
    for (int i = 0; i < dialog.tabs()->count(); ++i) {
        dialog.tabs()->setCurrentIndex(i);
        QApplication::processEvents();
        shots << dialog.grab().toImage();
    }
    int height = 0;
    for (const QImage& shot : shots)
        height += shot.height();
    QImage sheet(shots.first().width(), height, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    int y = 0;
    for (const QImage& shot : shots) {
        p.drawImage(0, y, shot);
        y += shot.height();
    }
    p.end();
    if (!sheet.save(out, "PNG"))
        return fail(QStringLiteral("cannot write %1").arg(out));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Tessivane"));
    host::installFontSubstitutions();
    registerAllControls(); // every library's classes and the windows' own
    tessivane::windows::installTranslations(app);

    host::setMessageInterceptor([](const host::MessageRequest& r) {
        err() << "message box [" << r.title << "]: " << r.text << Qt::endl;
        return r.buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes;
    });

    QStringList args = QApplication::arguments().mid(1);
    QString out;
    QString windowName;
    QString pagesClass;
    QStringList printNames;
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("-o") || a == QLatin1String("--window") || a == QLatin1String("--pages")) {
            if (i + 1 >= args.size())
                return usage();
            (a == QLatin1String("-o") ? out : a == QLatin1String("--window") ? windowName : pagesClass) = args[++i];
        } else if (a == QLatin1String("--print")) {
            // Every following plain name is printed: --print Width Height Value
            const int first = i + 1;
            while (i + 1 < args.size() && !args[i + 1].startsWith(QLatin1Char('-')) &&
                   !args[i + 1].contains(QLatin1Char('=')))
                printNames << args[++i];
            if (i < first)
                return usage();
        } else if (a == QLatin1String("--list")) {
            QTextStream(stdout) << host::ControlRegistry::classIds().join(QLatin1Char('\n')) << Qt::endl;
            return 0;
        } else {
            positional << a;
        }
    }

    if (!pagesClass.isEmpty())
        return out.isEmpty() ? usage() : renderPages(pagesClass, out);
    if (!windowName.isEmpty()) {
        if (out.isEmpty())
            return usage();
        return renderWindow(windowName, positional, out);
    }
    if (positional.size() < 2 || (out.isEmpty() && printNames.isEmpty()))
        return usage();

    const QString classId = positional[0];
    const auto size = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(positional[1]);
    if (!size.hasMatch())
        return fail(QStringLiteral("bad size '%1' (expected WIDTHxHEIGHT in pixels)").arg(positional[1]));
    // The picture is one 32-bit image of the control: refuse what would take
    // gigabytes rather than try.
    constexpr qint64 MaxShotPixels = qint64(1) << 26;
    if (size.captured(1).toLongLong() * size.captured(2).toLongLong() > MaxShotPixels)
        return fail(QStringLiteral("size %1 is too large: at most %2 pixels").arg(positional[1]).arg(MaxShotPixels));

    std::unique_ptr<QWidget> control(host::ControlRegistry::create(classId, nullptr));
    if (!control)
        return fail(QStringLiteral("unknown class '%1'; known: %2")
                        .arg(classId, host::ControlRegistry::classIds().join(QStringLiteral(", "))));
    // A newly placed control, named as a designer would name the first one.
    control->setObjectName(classId.section(QLatin1Char('.'), -1) + QLatin1Char('1'));
    if (auto* hosted = qobject_cast<host::HostedControl*>(control.get())) {
        hosted->setUserMode(true);
        hosted->initProperties();
    }
    control->resize(size.captured(1).toInt(), size.captured(2).toInt());

    for (int i = 2; i < positional.size(); ++i) {
        const QString& assignment = positional[i];
        if (const int status = assign(control.get(), assignment, classId))
            return status;
    }

    if (!out.isEmpty() && !save(control.get(), out))
        return fail(QStringLiteral("cannot write %1").arg(out));
    if (out.isEmpty()) {
        control->show();
        QApplication::processEvents();
    }

    QTextStream stdoutStream(stdout);
    for (const QString& name : printNames) {
        if (name == QLatin1String("Width")) {
            stdoutStream << "Width=" << control->width() << Qt::endl;
        } else if (name == QLatin1String("Height")) {
            stdoutStream << "Height=" << control->height() << Qt::endl;
        } else {
            const QMetaProperty p = findProperty(control.get(), name);
            if (!p.isValid())
                return fail(QStringLiteral("unknown property '%1' of %2").arg(name, classId));
            const QVariant value = p.read(control.get());
            if (const int status = raisedError(control.get(), name))
                return status;
            stdoutStream << name << '=' << controlshot::valueToText(p, value) << Qt::endl;
        }
    }
    return 0;
}
