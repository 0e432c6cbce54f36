#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>

#include <functional>

class RecordFormController;

// A ledger account's Activate or Deactivate on the forms of accounts (the
// account editors, the bank account form): asked first, then sent on the
// form's write path. A lost answer is looked up by reading the form's record
// again, whose "accountStatus" says where the account stands.
class AccountStatusSwitch
{
public:
    // "accountStatus": false, 0 or "0" is inactive; any other value, and
    // none at all, active.
    static bool isActive(const QVariant &status);

    struct Change
    {
        RecordFormController *form = nullptr;
        // The ledger account's id.
        qint64 account = 0;
        // Where it stands now: an active account is deactivated.
        bool active = true;
        // The form's record, read again by the look-up.
        QString recordPath;
        // Shows the status the look-up found on the server.
        std::function<void(bool active)> show;
    };
    // True when the server took it; a failure is shown in an error snack
    // bar. Nothing is asked or sent while the form's path is busy.
    static QCoro::Task<bool> toggle(Change change);
};
