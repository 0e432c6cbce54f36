#pragma once

#include <QMetaType>
#include <QString>

// One pick item of the account-box editors: a branch user, or a member
// account of a linked group. Items are told apart by id alone.
struct AccountBoxUser
{
    qint64 id = 0;
    QString name;

    bool operator==(const AccountBoxUser &) const = default;
};
