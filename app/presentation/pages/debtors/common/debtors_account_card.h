#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/widgets/list/record_card.h"

#include <QList>

// How a debtors report shows an account's card.
struct DebtorsAccountCardLook
{
    bool selected = false;
    bool showAccountNumber = false;
    bool showOkBadge = false;
    bool showGroup = false;
    // The row's actions (the buttons menu of a right click or the menu key).
    QList<RecordCardButton> buttons;
};

// One account of a debtors report as a card: its name, number and group, the
// OK badge, one line per currency with its debit and credit balance (the
// currency's digits, a positive balance a credit), and its last activity.
RecordCard debtorsAccountCard(const DebtorsAccountRow &row, const QList<LookupItem> &currencies,
                              const DebtorsAccountCardLook &look);

// The debit and credit parts of a balance: a negative balance is owed by the
// account, a positive one to it.
double debtorsDebitOf(double balance);
double debtorsCreditOf(double balance);
