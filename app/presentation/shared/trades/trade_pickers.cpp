/*
 * Lets the user pick a default rate or an earlier beneficiary from a sheet and hands the choice
 * back as an awaited optional. Both pick functions build a sheet, wait for it to close and read
 * picked(), which stays empty unless a row was tapped. The beneficiary path first runs a search
 * through its controller, then gives that controller to the sheet, where submitting the text or
 * pressing the button searches again through the same list model.
 */
#include "presentation/shared/trades/trade_pickers.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/trades/trades_shared.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The first rate that is not 0 is the title, in the order mid, buy, sell. With mid 0, buy 0 and
// sell 61.5 the title shows 61.5; with all three 0 it shows 0.
double tradeRateTitle(const RemittDefaultRate &row)
{
    if (row.midRate != 0.0)
        return row.midRate;
    if (row.buyRate != 0.0)
        return row.buyRate;
    return row.sellRate;
}
} // namespace

TradeDefaultRateSheet::TradeDefaultRateSheet(const AppLocalizations &loc, QList<RemittDefaultRate> rows,
                                             QWidget *parent)
    : TitledSheet(loc.trDefaultRates(), 0.6, parent)
    , m_rows(std::move(rows))
{
    setObjectName(QStringLiteral("tradeDefaultRateSheet"));
    const QString buy = loc.trBuyRate();
    const QString sell = loc.trSaleRate();
    m_list = new RecordListArea(
        [this, buy, sell](const QVariantMap &shown) {
            // value() yields a default row for an index out of range instead of asserting.
            const RemittDefaultRate row = m_rows.value(shown.value(QStringLiteral("index")).toInt());
            RecordCard out;
            out.title = ltrIsolate(moneyText(tradeRateTitle(row)));
            out.subtitle = ltrIsolate(buy + QStringLiteral(": ") + moneyText(row.buyRate) + itemSeparator()
                                          + sell + QStringLiteral(": ") + moneyText(row.sellRate));
            out.titleLeftToRight = true;
            out.subtitleLeftToRight = true;
            return out;
        },
        loc.emptyList(), true, this);
    m_list->setObjectName(QStringLiteral("defaultRateList"));
    // The list works on maps, so each map carries only a position in m_rows and the card is built
    // from the typed row found there. Positions in the list and in m_rows must stay the same, as
    // the tap handler uses its row number on m_rows directly.
    QList<QVariantMap> indexRows;
    for (int i = 0; i < m_rows.size(); ++i)
        indexRows.append(QVariantMap{{QStringLiteral("index"), i}});
    m_list->setRows(indexRows);
    content()->addWidget(m_list, 1);
    // The pick is stored before accept(), because pickDefaultRate reads it as soon as the sheet
    // has finished.
    connect(m_list, &RecordListArea::rowTapped, this, [this](int row) {
        m_picked = m_rows.value(row);
        accept();
    });
}

// The model gets a callback and not a fixed query, so each load reads the search text as it stands
// then. The model's state changes are passed on as changed().
TradeBeneficiaryPickerController::TradeBeneficiaryPickerController(std::optional<qint64> aid, QObject *parent)
    : QObject(parent)
    , m_aid(aid)
    , m_search(new TextController(this))
    , m_list(new ServerListModel([this] { return _find(); }, QStringLiteral("Error"), this))
{
    connect(m_list, &ServerListModel::stateChanged, this, &TradeBeneficiaryPickerController::changed);
}

// Text and account are read before the wait, so typing during a request does not alter it. A blank
// text sends no "q", and an aid of none or 0 sends no "aid", which leaves the search open to every
// account.
QCoro::Task<ListAnswer> TradeBeneficiaryPickerController::_find() const
{
    QVariantMap query;
    const QString q = m_search->text().trimmed();
    if (!q.isEmpty())
        query.insert(QStringLiteral("q"), q);
    if (m_aid && *m_aid != 0)
        query.insert(QStringLiteral("aid"), *m_aid);
    // The coroutine keeps its own share of the repository, so the object outlives the wait even if
    // others let go of it.
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString path = QStringLiteral("/sale-buy-beneficiaries");
    ApiResult<QVariant> result = co_await repository->getRows(path, query);
    co_return ServerListModel::answerOf(std::move(result),
                                        [](QVariant body) { return systemNormalizeMapList(std::move(body)); });
}

TradeBeneficiarySheet::TradeBeneficiarySheet(const AppLocalizations &loc,
                                             TradeBeneficiaryPickerController *controller, QWidget *parent)
    : TitledSheet(loc.trPickBeneficiary(), 0.72, parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("tradeBeneficiarySheet"));
    // The sheet owns the controller from here on. pickTradeBeneficiary creates it without a parent
    // because its first search runs before there is a sheet.
    controller->setParent(this);
    auto *searchRow = new QHBoxLayout;
    SystemTextFieldOptions options;
    options.onSubmitted = [this] { fireAndForget(m_controller->search()); };
    searchRow->addWidget(new SystemTextField(loc.search(), controller->searchText(), options, this), 1);
    m_searchButton = new QPushButton(AppIcons::icon(QStringLiteral("search"), AppColors::primaryBlue), QString(), this);
    m_searchButton->setObjectName(QStringLiteral("beneficiarySearchButton"));
    m_searchButton->setToolTip(loc.search());
    m_searchButton->setProperty("kitButton", QStringLiteral("text"));
    searchRow->addWidget(m_searchButton, 0, Qt::AlignBottom);
    content()->addLayout(searchRow);

    m_list = new RecordListArea(
        controller->model(),
        [](const QVariantMap &row) {
            RecordCard shown;
            shown.title = systemPick(row, {QStringLiteral("name"), QStringLiteral("fullname")});
            QStringList details;
            // Empty parts are skipped so that no separator stands next to a gap: with an idCode
            // and a bankName but no phone, the subtitle is those two joined by one separator. With
            // none of the three it stays unset.
            for (const char *key : {"idCode", "phone", "bankName"}) {
                const QString part = systemStr(row.value(QString::fromLatin1(key)));
                if (!part.isEmpty())
                    details << part;
            }
            if (!details.isEmpty())
                shown.subtitle = ltrIsolate(details.join(itemSeparator()));
            return shown;
        },
        loc.emptyList(), true, this);
    m_list->setObjectName(QStringLiteral("beneficiaryList"));
    content()->addWidget(m_list, 1);

    connect(m_searchButton, &QPushButton::clicked, this, [this] { fireAndForget(m_controller->search()); });
    connect(m_list, &RecordListArea::rowTapped, this, [this](int index) {
        // The row is copied out of the list before the sheet closes, so the pick does not depend
        // on the list afterwards.
        const QVariantMap row = m_list->rowAt(index);
        m_picked = row;
        accept();
    });
}

// Without a cry the rates all pass. A cry of 0 is still a value and lets through only rates whose
// own cry is 0.
QCoro::Task<std::optional<RemittDefaultRate>> pickDefaultRate(const AppLocalizations &loc,
                                                               QList<RemittDefaultRate> rates,
                                                               std::optional<qint64> cry, QWidget *parent)
{
    QList<RemittDefaultRate> rows;
    for (const RemittDefaultRate &rate : rates) {
        if (!cry || rate.cry == *cry)
            rows.append(rate);
    }
    auto *sheet = new TradeDefaultRateSheet(loc, std::move(rows), parent ? parent : kitContextWindow());
    // The sheet can be destroyed while run() waits, for example along with its parent window. The
    // guard then turns null and the answer is none, the same as for a dismissed sheet.
    QPointer<TradeDefaultRateSheet> guard(sheet);
    co_await TitledSheet::run(sheet);
    co_return guard ? guard->picked() : std::nullopt;
}

// loc is a reference that is read again after the first search, so the caller must keep it alive
// until the sheet has been built.
QCoro::Task<std::optional<QVariantMap>> pickTradeBeneficiary(const AppLocalizations &loc, std::optional<qint64> aid,
                                                             QWidget *parent)
{
    // The parent may disappear during the search. A guarded pointer notices this, and the sheet
    // then opens over the current context window instead.
    QPointer<QWidget> host(parent ? parent : kitContextWindow());
    // The first search ends before the sheet opens.
    QPointer<TradeBeneficiaryPickerController> controller = new TradeBeneficiaryPickerController(aid);
    // The outcome stays in the controller's model and is not checked here, so the sheet opens
    // after a failed search too and the user can search again.
    co_await controller->search();
    // Nothing owns the controller during the wait; if it was deleted meanwhile there is nothing to
    // show and the answer is none.
    if (!controller)
        co_return std::nullopt;
    auto *sheet = new TradeBeneficiarySheet(loc, controller, host ? host.data() : kitContextWindow());
    QPointer<TradeBeneficiarySheet> guard(sheet);
    co_await TitledSheet::run(sheet);
    co_return guard ? guard->picked() : std::nullopt;
}
