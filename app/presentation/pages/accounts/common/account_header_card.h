#pragma once

#include <QFrame>

#include <functional>

class PermissionGate;
class QLabel;
class QPushButton;

// The head of the customer and exchange company editors: the name with the
// status chip, the account line ("not saved yet" for a new record), the
// opening date and creator, and the activation button behind the editor's
// "active" permission. The editor hands it its values at each render.
class AccountHeaderCard : public QFrame
{
    Q_OBJECT
public:
    // namePrefix names the card and its parts ("customer": customerHeaderCard,
    // customerName, ...); activateIcon shows on the button of an inactive account.
    AccountHeaderCard(const QString &namePrefix, const QString &permissionKey, QString activateIcon,
                      std::function<void()> onToggle, QWidget *parent = nullptr);

    void setValues(bool isNew, const QString &name, bool active, const QString &accountKey, const QString &openedAt,
                   const QString &openedBy);

    QLabel *nameLabel() const { return m_name; }
    QLabel *statusChip() const { return m_status; }
    QLabel *accountLine() const { return m_accountLine; }
    QPushButton *activeButton() const { return m_activeButton; }

private:
    QString m_activateIcon;
    QLabel *m_name;
    QLabel *m_status;
    QLabel *m_accountLine;
    QLabel *m_openingDate;
    QLabel *m_createdBy;
    QPushButton *m_activeButton;
    PermissionGate *m_activeGate;
};
