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

QMessageBox* askMessage(const MessageRequest& request, MessageAnswer answered)
{
    if (interceptor()) {
        answered(interceptor()(request));
        return nullptr;
    }
    auto* box = new QMessageBox(request.icon, request.title, request.text, request.buttons, request.parent);
    box->setWindowModality(Qt::ApplicationModal);
    // A standard button's result is the button itself, as exec() returns it.
    QObject::connect(box, &QDialog::finished, box, [box, answered = std::move(answered)](int result) {
        box->deleteLater();
        answered(static_cast<QMessageBox::StandardButton>(result));
    });
    box->show();
    return box;
}

void setMessageInterceptor(MessageInterceptor f) { interceptor() = std::move(f); }

QString applicationTitle()
{
    // The product's name, kept here rather than as the toolkit's display
    // name, which the toolkit would append to every window caption.
    return QStringLiteral("Tessivane");
}

} // namespace host
