#pragma once

#include <QFrame>

#include <functional>

class QLabel;
class QPushButton;

// The error body's inline form, for a page that stays usable while a load
// failed (a form whose lookups did not come, a menu without its profile): the
// server's message and Retry in one row. Hidden until it has a message.
class SystemErrorBanner : public QFrame
{
    Q_OBJECT
public:
    explicit SystemErrorBanner(std::function<void()> onRetry, QWidget *parent = nullptr);

    // What Retry runs; the banner hides first.
    void setOnRetry(std::function<void()> onRetry) { m_onRetry = std::move(onRetry); }

    // An empty message hides the banner.
    void setMessage(const QString &message);
    QString message() const;

    QLabel *messageLabel() const { return m_message; }
    QPushButton *retryButton() const { return m_retry; }

private:
    QLabel *m_message;
    QPushButton *m_retry;
    std::function<void()> m_onRetry;
};
