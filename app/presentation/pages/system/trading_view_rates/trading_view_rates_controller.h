#pragma once

#include "presentation/pages/system/common/rate_feed/rate_feed_controller.h"
#include "presentation/pages/system/common/rate_figures.h"

#include <QDateTime>
#include <QList>
#include <QUrl>
#include <QVariantMap>

#include <optional>

class TextController;

// The chart service's rate bindings: which currency pair of the branch takes
// its rate from which symbol of the service, with the latest figures; adding,
// editing and deleting a binding, the default-rate option, a refresh on
// demand and the service's chart of a binding.
class TradingViewRatesController : public RateFeedController
{
    Q_OBJECT
public:
    static inline const QString kResource = QStringLiteral("tradingViewRates");
    // The settings key of the chart service's web origin, and its default.
    static inline const QString kChartOriginKey = QStringLiteral("chart_service_origin");
    static inline const QString kDefaultChartOrigin = QStringLiteral("https://www.tradingview.com");

    explicit TradingViewRatesController(QObject *parent = nullptr);

    const QList<QVariantMap> &exchanges() const { return m_exchanges; }
    bool useAsDefaultRate() const { return m_useAsDefaultRate; }
    std::optional<qint64> currencyId() const { return m_currencyId; }
    std::optional<qint64> counterCurrencyId() const { return m_counterCurrencyId; }
    std::optional<QString> exchangeSymbol() const { return m_exchangeSymbol; }
    TextController *symbolText() const { return m_symbolText; }

    void setCurrencyId(std::optional<qint64> id);
    void setCounterCurrencyId(std::optional<qint64> id);
    void setExchangeSymbol(std::optional<QString> code);

    QCoro::Task<void> load() override;
    QCoro::Task<void> saveOptions(bool value);
    QCoro::Task<void> create();
    QCoro::Task<void> updateItem(QVariantMap row) override;
    QCoro::Task<void> remove(QVariant cry, QVariant agCry);
    QCoro::Task<void> removeRow(QVariantMap row) override;
    QCoro::Task<void> openChart(QVariantMap row);
    QCoro::Task<void> refreshRates();

    QString currencyLabel(qint64 id) const override;
    QStringList exchangeSymbols() const;
    QString exchangeLabel(const QString &code) const;

    static QString pairLabel(const QVariantMap &row);
    static QString agoOf(const QVariant &value, const QDateTime &now = QDateTime::currentDateTime());
    static QString formatNum(const QVariant &value, int maxFrac = 8);
    // The chart page of a row's symbol under origin; none without a symbol.
    static std::optional<QUrl> chartUrl(const QVariantMap &row, const QString &origin);
    // The chart service's origin: the setting when it is an https address, else the default.
    static QString chartOrigin();
    // What an editor field starts with.
    static QString editorText(const QVariantMap &row, const char *key);
    // The row as the editor leaves it, or the message of a field that does not read.
    static RateEdit editedRow(QVariantMap row, bool useSwaped, const QString &buy, const QString &sell);

private:
    QList<QVariantMap> m_exchanges;
    bool m_useAsDefaultRate = false;
    std::optional<qint64> m_currencyId;
    std::optional<qint64> m_counterCurrencyId;
    std::optional<QString> m_exchangeSymbol;
    TextController *m_symbolText;
};
