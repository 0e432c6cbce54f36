#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// Lookups and the yes/no confirmation shared by the remittance forms and the
// areas that settle by lines. Keeps nothing between calls.
class RemittScope
{
public:
    RemittScope() = delete;

    // True only when the user confirms; Cancel, Escape or closing answer no.
    static QCoro::Task<bool> confirmAction(QString title, QString message);
};
