#include "host/MessageBoxService.h"

#include <QGuiApplication>

namespace host {
namespace {
MessageInterceptor& interceptor()
{
    static MessageInterceptor f;
    return f;
}
} // namespace

QMessageBox::StandardButton showMessage(const MessageRequest& request)
{
    if (interceptor())
        return interceptor()(request);
    QMessageBox box(request.icon, request.title, request.text, request.buttons, request.parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void setMessageInterceptor(MessageInterceptor f) { interceptor() = std::move(f); }

QString applicationTitle()
{
    const QString name = QGuiApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Tessivane") : name;
}

} // namespace host
