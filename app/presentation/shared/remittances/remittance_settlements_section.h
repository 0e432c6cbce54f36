#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/remittances/remittance_settlements_sheet.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class RemittSettlementDetailObs;

// The settlement summary of one side of a voucher form and the button that
// opens the lines editor. A saved edit is copied into the form's detail.
class RemittSettlementsSection : public QWidget
{
    Q_OBJECT
public:
    RemittSettlementsSection(RemittSettlementDetailObs *detail, QList<LookupItem> currencies, bool payMode,
                             std::optional<double> target, std::optional<qint64> defaultCurrencyId,
                             QList<LookupItem> accounts, bool enabled, QWidget *parent = nullptr);

    // What the lines are settled against, as the form shows it now.
    void setContext(QList<LookupItem> currencies, std::optional<double> target,
                    std::optional<qint64> defaultCurrencyId, QList<LookupItem> accounts, bool enabled);

    QPushButton *editButton() const { return m_edit; }
    // The currency a new line starts in.
    std::optional<qint64> defaultCurrencyId() const { return m_defaultCurrencyId; }
    // The chips shown now, in order.
    QStringList chipTexts() const;
    // The editor while it is open.
    RemittSettlementsSheet *openSheet() const { return m_sheet; }

    QCoro::Task<void> openEditor();

private:
    void refresh();

    QPointer<RemittSettlementDetailObs> m_detail;
    QList<LookupItem> m_currencies;
    bool m_payMode;
    std::optional<double> m_target;
    std::optional<qint64> m_defaultCurrencyId;
    QList<LookupItem> m_accounts;
    QWidget *m_chips;
    TotalsChip *m_settledChip;
    TotalsChip *m_targetChip = nullptr;
    QLabel *m_countChip;
    QPushButton *m_edit;
    QPointer<RemittSettlementsSheet> m_sheet;
};
