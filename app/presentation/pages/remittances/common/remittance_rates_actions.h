#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/remittances/remittance_default_rate.h"
#include "presentation/widgets/sheets/titled_sheet.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <optional>

class AppLocalizations;
class CustomButton;
class QPushButton;
class RemittListController;
class TextController;

// The apply sheet's values: one buy rate, the against currency, a
// description and a rate with its sign per currency of the listed rows.
class RemittApplyRatesForm : public QObject
{
    Q_OBJECT
public:
    struct RateLine
    {
        LookupItem currency;
        TextController *rate = nullptr;
        int sign = 0;
    };

    RemittApplyRatesForm(QList<LookupItem> currencies, QList<LookupItem> listed,
                         const QList<RemittDefaultRate> &rates, qint64 agentAid, bool receive,
                         QObject *parent = nullptr);

    const QList<LookupItem> &currencies() const { return m_currencies; }
    QList<RateLine> &lines() { return m_lines; }
    const QList<RateLine> &lines() const { return m_lines; }
    TextController *buyRate() const { return m_buyRate; }
    TextController *description() const { return m_description; }
    std::optional<qint64> againstCry() const { return m_againstCry; }
    void setAgainstCry(std::optional<qint64> id) { m_againstCry = id; }
    void setSign(int line, int sign);

    // The PUT body for the agent and the ids of the listed rows.
    // The refusal of a typed rate that does not read; none when all read.
    std::optional<QString> unreadableNumber() const;
    QVariantMap body(qint64 agentAid, const QList<qint64> &ids, bool receive) const;

    // The currencies of the rows, each once, in the order they first appear.
    static QList<qint64> rowCurrencies(const QList<QVariantMap> &rows);
    static QList<qint64> rowIds(const QList<QVariantMap> &rows);

private:
    QList<LookupItem> m_currencies;
    QList<RateLine> m_lines;
    TextController *m_buyRate;
    TextController *m_description;
    std::optional<qint64> m_againstCry;
};

class RemittApplyRatesSheet : public TitledSheet
{
    Q_OBJECT
public:
    RemittApplyRatesSheet(const AppLocalizations &t, RemittApplyRatesForm *form, QWidget *parent = nullptr);

    RemittApplyRatesForm *form() const { return m_form; }
    QPushButton *applyButton() const;

private:
    QPointer<RemittApplyRatesForm> m_form;
    CustomButton *m_apply;
};

// One rate batch with the button that deletes it.
class RemittRatesBatchSheet : public TitledSheet
{
    Q_OBJECT
public:
    // remove asks, deletes and reports; true once the batch is gone. The
    // sheet is its owner: gone before the answer, nothing is deleted.
    using Remove = std::function<QCoro::Task<bool>(QObject *owner)>;

    RemittRatesBatchSheet(const AppLocalizations &t, qint64 id, const QVariantMap &record,
                          const QList<LookupItem> &agents, Remove remove, QWidget *parent = nullptr);

    QPushButton *deleteButton() const;

    // The lines as shown, for the tests: agent, first, last, rates.
    static QString agentLabel(const QVariantMap &record, const QList<LookupItem> &agents);
    static std::pair<std::optional<qint64>, std::optional<qint64>> range(const QVariantMap &record);
    static QString rateLineLabel(const QVariantMap &line);
    static QString rateLineValue(const AppLocalizations &t, const QVariantMap &line);
    static QString remittanceDate(const QVariantMap &row);

private:
    QCoro::Task<void> deleteBatch();

    Remove m_remove;
    CustomButton *m_delete;
    bool m_deleting = false;
};

// Opens the apply sheet over the register's last search (its agent and
// rows taken once, as it opens) and puts the batch when confirmed.
QCoro::Task<void> openApplyExchangeRatesSheet(RemittListController *controller, bool receive);
// Loads one batch and shows it; a deletion runs refresh.
QCoro::Task<void> openRatesBatchDetailSheet(qint64 id, bool receive, std::function<void()> refresh);
