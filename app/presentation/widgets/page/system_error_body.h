#pragma once

#include <QScrollArea>

#include <functional>

class QLabel;
class QPushButton;

// A failed load: the message and a retry button, in a scrollable column.
class SystemErrorBody : public QScrollArea
{
    Q_OBJECT
public:
    SystemErrorBody(const QString &message, std::function<void()> onRetry, QWidget *parent = nullptr);

    QLabel *messageLabel() const { return m_message; }
    QPushButton *retryButton() const { return m_retry; }

private:
    QLabel *m_message;
    QPushButton *m_retry;
};
