#pragma once

#include "presentation/pages/system/common/rate_feed/rate_feed_controller.h"
#include "presentation/pages/system/common/rate_figures.h"

#include <QList>
#include <QVariantMap>

#include <optional>

class TextController;

// The rate center feed: the mappings of its currencies onto the branch's
// currencies with the latest figures, adding, editing and deleting a mapping,
// the feed's options and a fetch on demand.
class RateCenterController : public RateFeedController
{
    Q_OBJECT
public:
    static inline const QString kResource = QStringLiteral("norvaltRateCenter");

    explicit RateCenterController(QObject *parent = nullptr);

    bool enabled() const { return m_enabled; }
    bool useAsDefaultRate() const { return m_useAsDefaultRate; }
    bool useDashboardRate() const { return m_useDashboardRate; }
    int intervalMin() const { return m_intervalMin; }
    std::optional<qint64> rateCurrencyId() const { return m_rateCurrencyId; }
    std::optional<qint64> finalCurrencyId() const { return m_finalCurrencyId; }
    TextController *intervalText() const { return m_intervalText; }

    void setRateCurrencyId(std::optional<qint64> id);
    void setFinalCurrencyId(std::optional<qint64> id);

    QCoro::Task<void> load() override;
    QCoro::Task<void> saveOptions(bool silent = false);
    QCoro::Task<void> setEnable(bool on);
    QCoro::Task<void> setUseAsDefault(bool on);
    QCoro::Task<void> setUseDashboard(bool on);
    QCoro::Task<void> create();
    QCoro::Task<void> updateItem(QVariantMap row) override;
    QCoro::Task<void> remove(qint64 rateCryId, qint64 finalCryId);
    // A row's delete: only when both of its ids read as integers.
    QCoro::Task<void> removeRow(QVariantMap row) override;
    QCoro::Task<void> getRatesNow();

    QString currencyLabel(qint64 id) const override;

    static QString formatNum(const QVariant &value, int maxFrac = 8);
    // "×" or "÷", a blank and the base rate.
    static QString baseRateLabel(const QVariantMap &row);
    // A symbol of the card's header: "#" and the id when the symbol is empty.
    static QString symbolOrId(const QVariantMap &row, const char *symbolKey, const char *idKey);
    // What an editor field starts with: the figure, else emptyText.
    static QString editorText(const QVariantMap &row, const char *key, const QString &emptyText);
    // The row as the editor leaves it (fields in the order multiplier, addend,
    // buy point, sell point), or the message of a field that does not read.
    static RateEdit editedRow(QVariantMap row, const QString &multip, const QString &plus, const QString &buy,
                                 const QString &sell, bool ignored);

private:
    QCoro::Task<void> setOption(bool &field, bool on);

    bool m_enabled = false;
    bool m_useAsDefaultRate = false;
    bool m_useDashboardRate = false;
    int m_intervalMin = 30;
    std::optional<qint64> m_rateCurrencyId;
    std::optional<qint64> m_finalCurrencyId;
    TextController *m_intervalText;
};
