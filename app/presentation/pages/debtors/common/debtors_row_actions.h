#pragma once

#include "presentation/widgets/list/record_card.h"

#include <QList>
#include <QString>

#include <functional>

class ActionChip;

// One action on the selected account of a debtors report; its id is the
// permission action it stands behind.
struct DebtorsRowAction
{
    QString id;
    QString label;
    QString icon;
    bool danger = false;
    bool success = false;
};

// Details, account balance and statement; with OK and Not OK when withOk.
QList<DebtorsRowAction> debtorsRowActions(bool withOk);

// The actions as a card's buttons under resource's permissions: left out at
// level 2, shown inert at level 1.
QList<RecordCardButton> debtorsRowButtons(const QString &resource, const QList<DebtorsRowAction> &actions);

// The actions as the action bar's compact chips behind resource's gates; a
// tap gives the action's id.
QList<ActionChip *> debtorsActionChips(const QString &resource, const QList<DebtorsRowAction> &actions,
                                              const std::function<void(const QString &)> &onTap);
// Print and export, without a permission.
QList<ActionChip *> debtorsOutputChips(const std::function<void(const QString &)> &onTap);
