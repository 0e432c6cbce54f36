#pragma once

#include "core/navigation/binding.h"
#include "presentation/pages/accounts/create_cash_safe/create_cash_safe_controller.h"

// Registers a fresh editor of its kind for the route's "accountId" (a number,
// cut to an integer; 0 when absent or not a number).
class CashSafeBinding : public Binding
{
public:
    explicit CashSafeBinding(CashSafeKind kind) : m_kind(kind) {}
    void dependencies() override;

private:
    CashSafeKind m_kind;
};

class CreateFundBoxBinding : public CashSafeBinding
{
public:
    CreateFundBoxBinding() : CashSafeBinding(CashSafeKind::fundBox) {}
};

class CreateLiquidityBinding : public CashSafeBinding
{
public:
    CreateLiquidityBinding() : CashSafeBinding(CashSafeKind::liquidity) {}
};
