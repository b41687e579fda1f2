#include "host/MessageBoxService.h"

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
    // The product's name, kept here rather than as the toolkit's display
    // name, which the toolkit would append to every window caption.
    return QStringLiteral("Tessivane");
}

} // namespace host
