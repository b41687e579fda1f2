#include "app/windows/frmErrorList.h"

#include "app/windows/HostedAccess.h"
#include "shred/descriptors.h"

#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QMetaObject>

namespace tessivane::windows {

const QString frmErrorList::Explanation = QStringLiteral(
    "Some items could not be shredded and are <b>still there</b>. Each line below names one of them and the reason.");

frmErrorList::frmErrorList(QWidget* parent) : FormWindow(QStringLiteral("frmErrorList"), parent) {}

QString frmErrorList::rowText(const std::string& logLine)
{
    // The message holds a path, which may itself hold a vertical bar; the
    // reason after the last one never does.
    // Control characters of a name are shown escaped: a newline in a name
    // must not look like two rows.
    const QString line = QFile::decodeName(QByteArray::fromStdString(EscapeControlCharacters(logLine)));
    const qsizetype bar = line.lastIndexOf(QLatin1Char('|'));
    if (bar < 0)
        return line;
    return line.left(bar) + QStringLiteral(" \u2014 ") + line.mid(bar + 1);
}

void frmErrorList::Fill(const std::vector<std::string>& vErrors)
{
    setControlProperty(control(QStringLiteral("rkLABEL1")), "Caption", Explanation);
    QWidget* list = control(QStringLiteral("List1"));
    if (!list)
        return;
    QMetaObject::invokeMethod(list, "Clear");
    for (const std::string& line : vErrors)
        QMetaObject::invokeMethod(list, "AddItem", Q_ARG(QString, rowText(line)));
}

void frmErrorList::showModal()
{
    setWindowModality(Qt::ApplicationModal);
    placeOnScreen();
    QEventLoop loop;
    connect(this, &FormWindow::closed, &loop, &QEventLoop::quit);
    show();
    loop.exec();
}

void frmErrorList::keyPressEvent(QKeyEvent* event)
{
    // The window has no button of its own: Escape or Enter close it too.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        close();
        return;
    }
    FormWindow::keyPressEvent(event);
}

} // namespace tessivane::windows
