#pragma once

#include "core/async/latest_answer.h"
#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/remittances/remittance_line_form.h"
#include "presentation/shared/remittances/remittance_settle_tab.h"
#include "presentation/shared/remittances/remittance_settlements.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>

#include <optional>

// The state behind the settlement-lines editor: a working copy of one side's
// lines, the lists its selects offer and the add-line form. Nothing reaches
// the form's own detail until the sheet hands the copy back on Save.
class RemittSettlementEditor : public QObject
{
    Q_OBJECT
public:
    struct Params
    {
        QList<LookupItem> currencies;
        QList<LookupItem> accounts;
        bool payMode = false;
        std::optional<qint64> defaultCurrencyId;
        std::optional<double> target;
    };

    RemittSettlementEditor(const RemittSettlementDetail &source, Params params, QObject *parent = nullptr);

    const Params params;
    const QList<RemittSettleTab> tabKinds;
    RemittSettlementDetail working;
    RemittLineForm *const form;

    bool loading = true;
    QList<LookupItem> cashes;
    QList<LookupItem> banks;
    QList<LookupItem> localBanks;
    QList<QVariantMap> openRemitts;

    // Loads the select lists together; the sheet runs it once on opening.
    QCoro::Task<void> bootstrap();

    // The add of the tab's button; false when nothing was added.
    bool addLine(RemittSettleTab tab);
    void removeAt(RemittSettleTab tab, int index);
    const RemittSettlementDetail::Lines &linesOf(RemittSettleTab tab);

    // A currency chosen on tab: the banks follow it, and on the remittance
    // tab the open remittances too.
    QCoro::Task<void> changeCurrency(std::optional<qint64> cry, RemittSettleTab tab);
    // The open remittances of the chosen currency and the typed number.
    QCoro::Task<void> reloadOpenRemitts();
    QCoro::Task<void> pickChequeBook();

    // What a line card shows.
    QString lineTitle(const QVariantMap &line) const;
    QString lineSubtitle(RemittSettleTab tab, const QVariantMap &line) const;

signals:
    // Lines, lists or loading changed.
    void changed();

private:
    LatestAnswer m_banksAnswer;
    LatestAnswer m_remittsAnswer;
};
