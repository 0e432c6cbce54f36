#pragma once

#include <QCoro/QCoroTask>
#include <QVariantMap>

#include <optional>

class AppLocalizations;
class QWidget;

// The payer/receiver dialogs of the voucher forms.
class CashChequeChrome
{
public:
    CashChequeChrome() = delete;

    // The chosen (or newly created) identity; none when dismissed.
    static QCoro::Task<std::optional<QVariantMap>> pickIdentity(const AppLocalizations &loc,
                                                                QWidget *parent = nullptr);
    // The created identity; none when dismissed.
    static QCoro::Task<std::optional<QVariantMap>> createIdentity(const AppLocalizations &loc,
                                                                  QWidget *parent = nullptr);
};
