#pragma once

#include "presentation/pages/trading/deal_alert/item_deal.h"

#include "core/async/latest_answer.h"
#include "core/navigation/page_controller.h"
#include "data/model/deals/deal_data.h"
#include "presentation/shared/remittances/remittance_default_rate.h"
#include "presentation/shared/trades/trades_shared.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class FetchDealByIdUseCase;
class FetchDealsUseCase;
class ServerListModel;
class TextController;

// The trade desk: the branch's deals of the last 30 days, five at a time as
// the list is scrolled, each given a board rate from the firm's default rates
// and the profit of the deal against it.
class DealAlertPageController : public PageController
{
    Q_OBJECT
public:
    static constexpr int pageSize = 5;

    DealAlertPageController(std::shared_ptr<FetchDealsUseCase> fetchDealsUseCase,
                            std::shared_ptr<FetchDealByIdUseCase> fetchDealByIdUseCase, QObject *parent = nullptr);

    const std::shared_ptr<FetchDealsUseCase> fetchDealsUseCase;
    const std::shared_ptr<FetchDealByIdUseCase> fetchDealByIdUseCase;

    TextController *searchController() const { return m_searchController; }
    // One row per deal, in the order of deals(); the list views follow it.
    ServerListModel *dealsModel() const { return m_dealsModel; }

    const QList<DealsData> &deals() const { return m_deals; }
    bool isLoading() const { return m_isLoading; }
    bool isLoadingMore() const { return m_isLoadingMore; }
    bool isFetching() const { return m_isFetching; }
    bool hasReachedEnd() const { return m_hasReachedEnd; }
    bool searchReady() const { return m_searchReady; }
    int page() const { return m_page; }
    const QList<TradeCurrency> &currencies() const { return m_currencies; }
    const QList<RemittDefaultRate> &defaultRates() const { return m_defaultRates; }
    bool rateRefsReady() const { return m_rateRefsReady; }
    // The fraction digits of the deal's two currencies, as far as the loaded
    // currencies and the deal itself tell them.
    DealDigits digitsOf(const DealsData &deal) const;

    void onInit() override;
    void onClose() override;

    // The next page; with isClearList the list starts again from page 1 and
    // a load still running is dropped.
    QCoro::Task<void> fetchDeals(bool isClearList = false);
    // Reloads one deal and puts it in place of the deal with its number.
    QCoro::Task<void> fetchDealById(qint64 id);
    // The list came near its end: ask for the next page unless one runs or
    // the last has come.
    void controllerListener();

    // The board-rate fields and profit of a deal, recomputed in place.
    void _applyDefaultRateProfit(DealsData &deal) const;
    std::optional<double> _boardForDeal(const DealsData &deal, double rate) const;
    std::optional<TradeCurrency> _findCurrency(const QString &symbol) const;
    std::optional<RemittDefaultRate> _rateRowFor(qint64 currencyId) const;
    static std::optional<double> _alignDecade(double value, double rate);
    static bool _isIrrFamily(const QString &symbol);
    static bool _symMatch(const QString &a, const QString &b);
    static std::optional<double> _parse(const std::optional<QString> &text);

private:
    QCoro::Task<void> _bootstrap();
    QCoro::Task<void> _ensureRateRefs();
    void syncModel();

    TextController *const m_searchController;
    ServerListModel *const m_dealsModel;
    QList<DealsData> m_deals;
    bool m_isLoading = true;
    int m_page = 1;
    bool m_isFetching = false;
    bool m_hasReachedEnd = false;
    bool m_isLoadingMore = false;
    bool m_searchReady = false;
    QList<TradeCurrency> m_currencies;
    QList<RemittDefaultRate> m_defaultRates;
    bool m_rateRefsReady = false;
    // A search or retry drops the page loads of the query before it.
    LatestAnswer m_feed;
};
