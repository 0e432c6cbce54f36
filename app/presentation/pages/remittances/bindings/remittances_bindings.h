#pragma once

#include "core/navigation/binding.h"

#include <QtGlobal>

#include <optional>

// The bindings of the remittance routes: each opening registers a fresh
// controller, replacing one left from an earlier opening.

class SendRemittanceFormBinding : public Binding
{
public:
    void dependencies() override;
};

class ReceiveRemittanceFormBinding : public Binding
{
public:
    void dependencies() override;
};

class SendRemittanceTtFormBinding : public Binding
{
public:
    void dependencies() override;
};

class SentRemittancesBinding : public Binding
{
public:
    void dependencies() override;
};

class ReceivedRemittancesBinding : public Binding
{
public:
    void dependencies() override;
};

class TtRemittancesBinding : public Binding
{
public:
    void dependencies() override;
};

class IssuingRemittancesBinding : public Binding
{
public:
    void dependencies() override;
};

class IssuedRemittancesBinding : public Binding
{
public:
    void dependencies() override;
};

class ReceivingRemittancesBinding : public Binding
{
public:
    void dependencies() override;
};

class ReceivedRatesRemittancesBinding : public Binding
{
public:
    void dependencies() override;
};

// The ready-faxes page needs no controller: nothing is registered.
class ReadyFaxesBinding : public Binding
{
public:
    void dependencies() override {}
};

// The voucher number of the route's arguments: "number", else "id", else
// "voucherNo"; a value that is not a number counts as absent.
std::optional<qint64> remittBindingArgNumber();
