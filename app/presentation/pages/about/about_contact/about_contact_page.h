#pragma once

#include <QWidget>

class CustomButton;
class TextController;

// How to reach the publisher: a message form that opens a new mail, and
// tiles for mail, phone, chat services and the office address.
class AboutContactPage : public QWidget
{
    Q_OBJECT
public:
    explicit AboutContactPage(QWidget *parent = nullptr);

    TextController *nameController() const { return _nameCtrl; }
    TextController *emailController() const { return _emailCtrl; }
    TextController *messageController() const { return _messageCtrl; }
    CustomButton *sendButton() const { return m_send; }

    // The mail the form prepares: the trimmed fields under their captions.
    static QString messageBody(const QString &name, const QString &email, const QString &message);

private:
    // Opens a new mail to sales with the form's content; nothing is checked.
    void _send();
    void copyAddress(const QString &address);

    // Owned by the page: what was typed lives as long as it is open.
    TextController *_nameCtrl;
    TextController *_emailCtrl;
    TextController *_messageCtrl;
    CustomButton *m_send;
};
