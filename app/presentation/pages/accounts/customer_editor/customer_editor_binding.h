#pragma once

#include "core/navigation/binding.h"
#include "presentation/pages/accounts/customer_editor/customer_editor_controller.h"

#include <QVariant>

// The account of "/debtors/account_details": accountId (0), ledgerId (32),
// subsidiaryId (1), entityType (the ledger's digits then the subsidiary's),
// accountName (""). Anything but a map gives the defaults.
CustomerAccountRoute customerAccountRouteOf(const QVariant &arguments);

// An account's details: the customer editor, made when the page first asks.
class CustomerEditorBinding : public Binding
{
public:
    void dependencies() override;
};

// A new customer (or the route's accountId): always a fresh editor.
class CreateCustomerBinding : public Binding
{
public:
    void dependencies() override;
};
