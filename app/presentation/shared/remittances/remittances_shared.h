#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/remittances/remittance_default_rate.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class AppLocalizations;
class QWidget;

// Lookups and the yes/no confirmation shared by the remittance forms and the
// areas that settle by lines. Keeps nothing: every load asks the server again,
// and a failed load is an empty list.
class RemittScope
{
public:
    RemittScope() = delete;

    // Rows of "/default-rates" with a currency.
    static QCoro::Task<QList<RemittDefaultRate>> loadDefaultRates();
    // The cash boxes of "/cashes".
    static QCoro::Task<QList<DebtorsLookupItem>> loadCashes();
    // The firm's bank accounts, of one currency when cry is given.
    static QCoro::Task<QList<DebtorsLookupItem>> loadBanks(std::optional<qint64> cry);
    // Received remittances of the current period not yet paid out.
    static QCoro::Task<QList<QVariantMap>> searchOpenRemittReceives(std::optional<qint64> cry,
                                                                   std::optional<qint64> id = std::nullopt);

    static std::optional<DebtorsLookupItem> findLookup(const QList<DebtorsLookupItem> &items,
                                                       std::optional<qint64> id);
    // The label of the currency; "—" for an unknown 0, else the id in digits.
    static QString currencySymbol(const QList<DebtorsLookupItem> &items, qint64 id);

    // True only when the user confirms; Cancel, Escape or closing answer no.
    static QCoro::Task<bool> confirmAction(QString title, QString message);
};

// The label of a pay type code (0-7); another code reads as its digits.
QString remPayTypeLabel(const AppLocalizations &t, int code);

// One label-and-value line of a record card.
QWidget *remLine(const QString &label, const QString &value,
                 std::optional<Qt::LayoutDirection> valueDirection = std::nullopt);
