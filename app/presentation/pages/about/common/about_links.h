#pragma once

#include <QString>
#include <QUrl>

#include <optional>

class QWidget;

// What the about and legal pages hand to the system: links, new mail
// messages and their short notices. The system's answer is never followed.
namespace AboutLinks {

// True when the client's language is Persian; the pages' descriptive texts
// exist in English and Persian only.
bool _isFa();

// A mailto URI: the address, then "subject" and "body" when given, each
// percent-encoded as RFC 6068 asks (a space is %20, never "+").
QUrl mailUri(const QString &to, const std::optional<QString> &subject = std::nullopt,
             const std::optional<QString> &body = std::nullopt);

// Opens url with the application the system has for it.
void _launch(const QString &url);

// Opens a new message to `to` in the mail program.
void _mail(const QString &to, const std::optional<QString> &subject = std::nullopt,
           const std::optional<QString> &body = std::nullopt);

// The toolkit's plain snack bar: shown as given and queued after the one on
// screen, only while context is still on screen.
void _snack(QWidget *context, const QString &text);

} // namespace AboutLinks
