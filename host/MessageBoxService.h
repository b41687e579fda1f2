#pragma once
#include "host/Export.h"

#include <QMessageBox>
#include <QString>
#include <functional>

namespace host {

/// Every message box of the controls and windows goes through here, so that
/// tests and tools can answer them instead of a user.
struct MessageRequest {
    QWidget* parent = nullptr;                              ///< the box's owner
    QMessageBox::Icon icon = QMessageBox::NoIcon;           ///< its icon
    QString title;                                          ///< its caption
    QString text;                                           ///< its message
    QMessageBox::StandardButtons buttons = QMessageBox::Ok; ///< its buttons
};

/// Answers a message box instead of a user: the button "pressed".
using MessageInterceptor = std::function<QMessageBox::StandardButton(const MessageRequest&)>;

/// Shows the box modally and returns the button pressed (or the interceptor's answer).
HOST_EXPORT QMessageBox::StandardButton showMessage(const MessageRequest& request);

/// Shows the box application-modally without waiting for it: `answered`
/// follows with the button pressed (at once, with the interceptor's answer).
/// A box whose parent goes first goes with it, unanswered. Returns the box,
/// or nullptr when it was answered at once.
using MessageAnswer = std::function<void(QMessageBox::StandardButton)>;
/// Asks without waiting; see MessageAnswer.
HOST_EXPORT QMessageBox* askMessage(const MessageRequest& request, MessageAnswer answered);

/// Installs an interceptor (an empty function removes it).
HOST_EXPORT void setMessageInterceptor(MessageInterceptor interceptor);

/// The application title message boxes are captioned with: the product's
/// name, "Tessivane".
HOST_EXPORT QString applicationTitle();

} // namespace host
