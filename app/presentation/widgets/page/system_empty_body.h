#pragma once

#include <QScrollArea>

#include <functional>

class QLabel;
class QPushButton;

// No rows: an inbox icon, the message and, on list pages, a create button.
class SystemEmptyBody : public QScrollArea
{
    Q_OBJECT
public:
    SystemEmptyBody(const QString &message, const QString &actionLabel = {},
                    std::function<void()> onAction = {}, QWidget *parent = nullptr);

    QLabel *messageLabel() const { return m_message; }
    // None unless both the label and the action were given.
    QPushButton *actionButton() const { return m_action; }

private:
    QLabel *m_message;
    QPushButton *m_action = nullptr;
};
