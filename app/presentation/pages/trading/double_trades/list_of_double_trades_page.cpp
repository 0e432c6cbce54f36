/*
 * Shows the double trades as tappable cards, with the net profit per currency above them and the
 * filters in a register frame. The controller holds the rows, the selection and the filter values;
 * its change signal drives render() and, separately, a refresh inside the filter form. Tapping a
 * card selects the trade and opens a details sheet, from which, as from the view chip, the
 * controller opens the voucher. Callbacks hold the controller through guarded pointers, because it
 * can be gone when they run.
 */
#include "presentation/pages/trading/double_trades/list_of_double_trades_page.h"

#include "core/error_hooks.h"
#include "core/json/plain_number.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/trading/common/trade_account_tools.h"
#include "presentation/pages/trading/double_trades/list_of_double_trades_controller.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/money/figure_total.h"
#include "presentation/shared/register/register_details_sheet.h"
#include "presentation/shared/register/register_frame.h"
#include "presentation/shared/trades/trades_shared.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/network_image_cache.h"
#include "presentation/widgets/page/flow_layout.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/plain_label.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
using LdbController = ListOfDoubleTradesController;

// Hands moneyText() no number when the value cannot be read as one, so a missing figure is not
// turned into a zero.
QString ldbMoneyOf(const QVariant &value)
{
    const QVariant number = systemNum(value);
    return moneyText(number.isValid() ? std::optional<double>(number.toDouble()) : std::nullopt);
}

double ldbNumberOf(const QVariant &value)
{
    return RegisterController::numberOf(value);
}

// Trims the parts and leaves out blank ones, so a trade without a user gets its date alone, with
// no separator after it.
QString ldbJoin(const QStringList &parts)
{
    QStringList kept;
    for (const QString &part : parts) {
        if (!part.trimmed().isEmpty())
            kept << part.trimmed();
    }
    return kept.join(itemSeparator());
}

} // namespace

// The tone and texts are set once from the amount. A chip is not updated afterwards;
// renderRollup() makes a new one when a sum changes.
LdbProfitFlagChip::LdbProfitFlagChip(const QString &code, const FigureTotal &amount, const QString &flagUrl,
                                     QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("ldbProfitFlagChip"));
    // A sum that shows a dash has no sign to colour, so it takes the neutral slate before value()
    // is looked at. Zero counts as profit.
    const QRgb tone = amount.showsDash()     ? AppColors::slate700
                      : amount.value() >= 0 ? dcCreditColor.rgba()
                                            : dcDebitColor.rgba();
    setStyleSheet(QStringLiteral("#ldbProfitFlagChip { background: %1; border-radius: 10px; }")
                      .arg(AppColors::css(tone, 0.10)));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(6);
    if (!flagUrl.isEmpty()) {
        m_flag = new PlainLabel(this);
        m_flag->setObjectName(QStringLiteral("ldbProfitFlag"));
        m_flag->setFixedSize(24, 16);
        // Stays hidden, and so takes no room in the row, until a picture arrives.
        m_flag->hide();
        // The picture can come after renderRollup() has thrown the chip away; the guarded pointer
        // is then null.
        QPointer<QLabel> flag(m_flag);
        // A flag that does not load leaves the code and the amount alone.
        NetworkImageCache::instance()->load(flagUrl, m_flag, [flag](const QPixmap &picture) {
            if (!flag || picture.isNull())
                return;
            // Fills the whole label and cuts what hangs over on the right or at the bottom. A 60 x
            // 30 picture scales by 16/30 to 32 x 16, and the copy keeps its left 24 pixels.
            flag->setPixmap(picture.scaled(flag->size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                                .copy(QRect(QPoint(0, 0), flag->size())));
            flag->show();
        });
        row->addWidget(m_flag);
    }
    auto *texts = new QVBoxLayout();
    texts->setSpacing(0);
    m_code = new PlainLabel(code, this);
    QFont small = m_code->font();
    small.setPixelSize(11);
    m_code->setFont(small);
    m_code->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::slate700)));
    m_amount = new FigureLabel(this);
    m_amount->setFigure(amount);
    m_amount->setObjectName(QStringLiteral("ldbProfitAmount"));
    m_amount->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(AppColors::css(tone)));
    texts->addWidget(m_code);
    texts->addWidget(m_amount);
    row->addLayout(texts);
}

ListOfDoubleTradesPage::ListOfDoubleTradesPage(ListOfDoubleTradesController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    const AppLocalizations &t = AppLocalizations::of();
    LdbController *c = m_controller;
    m_cards = new RecordCardsModel(c ? c->list() : nullptr, [this](int row) { return cardAt(row); }, this);
    m_area = new RecordListArea(nullptr, m_cards, t.trNoTrades());
    m_area->setColumnHeadings(AppLocalizations::of().pvVoucher(), AppLocalizations::of().dcDetails());
    m_area->setObjectName(QStringLiteral("doubleTradesList"));
    connect(m_area, &RecordListArea::rowTapped, this, &ListOfDoubleTradesPage::onTapped);
    connect(m_area, &RecordListArea::retryRequested, this, [this] {
        if (m_controller)
            fireAndForget(m_controller->search());
    });

    // The profit per currency, over the cards.
    m_rollup = new QFrame;
    m_rollup->setObjectName(QStringLiteral("ldbProfitRollup"));
    m_rollup->setStyleSheet(QStringLiteral("#ldbProfitRollup { background: white; border: 1px solid %1;"
                                           " border-radius: 12px; }")
                                .arg(AppColors::css(AppColors::outlineVariant)));
    auto *rollupColumn = new QVBoxLayout(m_rollup);
    rollupColumn->setContentsMargins(12, 8, 12, 8);
    auto *rollupTitle = new PlainLabel(t.trCurrencyProfit(), m_rollup);
    QFont bold = rollupTitle->font();
    bold.setBold(true);
    rollupTitle->setFont(bold);
    rollupColumn->addWidget(rollupTitle);
    m_rollupChips = new QWidget(m_rollup);
    new FlowLayout(8, 8, m_rollupChips);
    m_rollupChips->layout()->setContentsMargins(0, 0, 0, 0);
    rollupColumn->addWidget(m_rollupChips);
    // Hidden until renderRollup() finds a sum, so no empty box stands over an empty list.
    m_rollup->hide();

    QPointer<LdbController> guarded(c);
    auto *viewChip = new ActionChip(t.ldbViewDocument(), AppIcons::icon(QStringLiteral("visibility")), [guarded] {
        if (guarded)
            guarded->openSelected();
    });
    viewChip->setObjectName(QStringLiteral("ldbViewChip"));
    m_viewChip = viewChip;

    // Summary and filters are functions because their content depends on the controller at the
    // time the frame asks; the rollup and the list are handed over as finished widgets.
    RegisterFrame::Parts parts;
    parts.summary = [this] { return m_controller ? m_controller->filterSummary() : QString(); };
    parts.filters = [this] { return buildFilters(); };
    parts.display = m_rollup;
    parts.listArea = m_area;
    parts.leadingChips = {viewChip};
    m_frame = new RegisterFrame(c, std::move(parts));

    // A refresh may be asked for while the page is going away, so both the page and its controller
    // are checked before the search.
    QPointer<ListOfDoubleTradesPage> self(this);
    m_scaffold = new SystemPageScaffold(t.homeDoubleTrades(), m_frame, {}, [self]() -> QCoro::Task<void> {
        if (self && self->m_controller)
            co_await self->m_controller->search();
    });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);
    if (c)
        connect(c, &PageController::changed, this, &ListOfDoubleTradesPage::render);
    // Shows what the controller holds already; changed() may have been sent before this page was
    // connected.
    render();
}

// Looks the chips up in the widget tree instead of keeping a list. A chip passed to deleteLater()
// is still found until the event loop frees it.
QList<LdbProfitFlagChip *> ListOfDoubleTradesPage::profitChips() const
{
    return m_rollupChips->findChildren<LdbProfitFlagChip *>(QString(), Qt::FindDirectChildrenOnly);
}

// Runs on each changed(), whatever caused it, so both steps compare with what was last shown and
// skip the work when nothing differs.
void ListOfDoubleTradesPage::render()
{
    if (!m_controller)
        return;
    renderRollup();
    const std::optional<qint64> selected = m_controller->selectedId();
    // The selected mark is set in cardAt(), so the cards have to be formatted again when the
    // selection moves, also when the controller drops it after a search.
    if (selected != m_shownSelection) {
        m_shownSelection = selected;
        m_cards->reformat();
    }
}

void ListOfDoubleTradesPage::renderRollup()
{
    const QList<QPair<QString, FigureTotal>> sums = m_controller->profitByCurrency();
    QStringList keyParts;
    // The count of left-out trades is in the key because it can change while the sum stays the
    // same: USD at 5 with none left out gives USD=5/0, and one unreadable profit more gives
    // USD=5/1.
    for (const auto &[code, sum] : sums)
        keyParts << code + QLatin1Char('=') + plainNumber(sum.value()) + QLatin1Char('/') + QString::number(sum.leftOut());
    const QString key = keyParts.join(QLatin1Char(';'));
    // An empty key, which comes from having no sums, does not stop here: the code goes on to hide
    // the rollup.
    if (key == m_rollupKey && !m_rollupKey.isEmpty())
        return;
    m_rollupKey = key;
    for (LdbProfitFlagChip *chip : profitChips()) {
        // deleteLater() frees the chip only when control is back in the event loop, so hide()
        // takes it off the screen at once.
        chip->hide();
        chip->deleteLater();
    }
    m_rollup->setVisible(!sums.isEmpty());
    // Flag ids are not part of the key, so new flags alone do not redraw the chips; the
    // controller's bootstrap fills them before it starts its search. A code without a flag gives a
    // chip without a picture.
    const QHash<QString, qint64> &flags = m_controller->flagIds();
    for (const auto &[code, sum] : sums) {
        QString url;
        const auto flag = flags.constFind(code);
        if (flag != flags.constEnd())
            url = TradesScope::currencyFlagUrl(*flag).value_or(QString());
        auto *chip = new LdbProfitFlagChip(code, sum, url, m_rollupChips);
        m_rollupChips->layout()->addWidget(chip);
    }
}

// Builds one card from the controller's current rows. A row outside the list, or a controller that
// is gone, gives a blank card.
RecordCard ListOfDoubleTradesPage::cardAt(int row) const
{
    RecordCard card;
    if (!m_controller || row < 0 || row >= m_controller->rows().size())
        return card;
    const AppLocalizations &t = AppLocalizations::of();
    const QVariantMap &trade = m_controller->rows().at(row);
    const auto text = [&trade](const char *key) { return systemStr(trade.value(QString::fromLatin1(key))); };
    const auto money = [&trade](const char *key) { return ldbMoneyOf(trade.value(QString::fromLatin1(key))); };
    const qint64 id = LdbController::idOf(trade);
    QString currency = text("crySymbol");
    if (currency.isEmpty())
        currency = text("saleCrySymbol");
    card.kind = RecordCard::Kind::card;
    card.title = QStringLiteral("#") + QString::number(id) + itemSeparator() + currency;
    card.subtitle = ldbJoin({RegisterController::shortDateTime(trade.value(QStringLiteral("dateTime"))),
                             text("user")});
    const double net = ldbNumberOf(trade.value(QStringLiteral("ttNetProfit")));
    card.amount = moneyText(net) + QLatin1Char(' ') + text("profitCry");
    // A net profit of exactly 0 is toned positive, as in the profit chips.
    card.amountTone = net < 0 ? CardTone::negative : CardTone::positive;
    card.amountLabel = t.trNetProfit();
    card.lines.append(RecordCardLine{t.ldbBuyFrom(),
                                     text("buyToDetailName") + itemSeparator() + money("buyAmount")
                                         + QStringLiteral(" @ ") + money("buyRate"),
                                     false, CardTone::neutral});
    card.lines.append(RecordCardLine{t.ldbSaleTo(),
                                     text("saleToDetailName") + itemSeparator() + money("saleAmount")
                                         + QStringLiteral(" @ ") + money("saleRate"),
                                     false, CardTone::neutral});
    card.lines.append(RecordCardLine{t.trGrossProfit(), money("ttProfit") + QLatin1Char(' ') + text("profitCry"), true,
                                     CardTone::neutral});
    card.lines.append(RecordCardLine{t.ldbToSellers(), money("toSellersCharge"), true, CardTone::neutral});
    if (!text("remark").isEmpty())
        card.lines.append(RecordCardLine{t.homeDescription(), text("remark"), false, CardTone::neutral});
    card.selected = m_controller->selectedId() == id;
    card.tappable = true;
    return card;
}

void ListOfDoubleTradesPage::onTapped(int row)
{
    if (!m_controller || row < 0 || row >= m_controller->rows().size())
        return;
    // A copy, because setSelectedId() sends changed() before the details are built, and what
    // listens to it must not be able to pull the row from under openRowDetails().
    const QVariantMap trade = m_controller->rows().at(row);
    // Selecting first lets the view chip act on the tapped trade once the sheet is closed.
    m_controller->setSelectedId(LdbController::idOf(trade));
    openRowDetails(trade);
}

// Fills the sheet from the given row alone, without a further request, and returns it already
// opened, or null when the controller is gone.
RegisterDetailsSheet *ListOfDoubleTradesPage::openRowDetails(const QVariantMap &row)
{
    if (!m_controller)
        return nullptr;
    const AppLocalizations &t = AppLocalizations::of();
    const auto text = [&row](const char *key) { return systemStr(row.value(QString::fromLatin1(key))); };
    const auto money = [&row](const char *key) { return ldbMoneyOf(row.value(QString::fromLatin1(key))); };
    // Used for the two profits, which can fall below zero; the leg amounts have a fixed colour
    // each, credit for the buy and debit for the sale.
    const auto signedTone = [&row](const char *key) {
        return ldbNumberOf(row.value(QString::fromLatin1(key))) < 0 ? dcDebitColor : dcCreditColor;
    };
    using Line = RegisterDetailLine;
    const QString profitCry = text("profitCry");
    const QList<Line> lines{
        Line::heading(t.ldbBuyFrom()),
        {Line::Kind::line, t.homeAccount(), text("buyToDetailName")},
        {Line::Kind::line, t.homeAmount(), money("buyAmount"), true, dcCreditColor},
        {Line::Kind::line, t.homeRate(), money("buyRate"), true},
        {Line::Kind::line, t.ldbBuyAgainst(), money("buyAgainstAmount"), true},
        Line::heading(t.ldbSaleTo()),
        {Line::Kind::line, t.homeAccount(), text("saleToDetailName")},
        {Line::Kind::line, t.homeAmount(), money("saleAmount"), true, dcDebitColor},
        {Line::Kind::line, t.homeRate(), money("saleRate"), true},
        {Line::Kind::line, t.ldbSaleAgainst(), money("saleAgainstAmount"), true},
        Line::divider(),
        {Line::Kind::line, t.trGrossProfit(), money("ttProfit") + QLatin1Char(' ') + profitCry, true,
         signedTone("ttProfit")},
        {Line::Kind::line, t.ldbToSellers(), money("toSellersCharge"), true},
        {Line::Kind::line, t.ldbToCustomer(), money("ttExp"), true},
        {Line::Kind::line, t.ldbFromCustomer(), money("ttCharge1"), true},
        {Line::Kind::line, t.trNetProfit(), money("ttNetProfit") + QLatin1Char(' ') + profitCry, true,
         signedTone("ttNetProfit")},
        {Line::Kind::line, t.ldbOtherCharge() + QStringLiteral(" (") + t.homeSell() + QLatin1Char(')'),
         money("otherSaleCharge"), true},
        {Line::Kind::line, t.ldbOtherCharge() + QStringLiteral(" (") + t.homeBuy() + QLatin1Char(')'),
         money("otherBuyCharge"), true},
        {Line::Kind::line, t.homeDescription(), text("remark")},
        {Line::Kind::line, t.homeDate(), RegisterController::shortDateTime(row.value(QStringLiteral("dateTime")), 19)},
    };
    const qint64 id = LdbController::idOf(row);
    // The parent is the window from kitContextWindow() and not this page, so the sheet does not
    // depend on the page to stay open.
    auto *sheet = new RegisterDetailsSheet(t.ldbRowDetails() + itemSeparator() + QLatin1Char('#') + QString::number(id),
                                                text("user"), lines, 0.88, kitContextWindow());
    // The sheet deletes itself on closing, so the pointer returned from here is good until then.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    const QStringList sellerTitles{t.ldbSeller1(), t.ldbSeller2(), t.ldbSeller3()};
    // The sellers are numbered from 1 in the field names but from 0 in sellerTitles: n = 2 reads
    // currencySeller2DetailName and takes title 1. A seller without a name gets no block, and
    // those after it are still shown.
    for (int n = 1; n <= 3; ++n) {
        const QString name = systemStr(row.value(QStringLiteral("currencySeller%1DetailName").arg(n)));
        if (name.isEmpty())
            continue;
        auto *block = new QFrame;
        block->setObjectName(QStringLiteral("ldbSellerBlock"));
        block->setStyleSheet(QStringLiteral("#ldbSellerBlock { background: %1; border-radius: 10px; }")
                                 .arg(AppColors::css(AppColors::slate700, 0.06)));
        auto *grid = new QGridLayout(block);
        grid->setContentsMargins(10, 8, 10, 8);
        auto *heading = new PlainLabel(sellerTitles.at(n - 1), block);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        grid->addWidget(heading, 0, 0, 1, 2);
        // The figures are isolated left to right so that a sign or separator keeps its place in a
        // right-to-left language.
        const QList<QPair<QString, QString>> figures{
            {t.homeAccount(), name},
            {t.homeRate(), ltrIsolate(ldbMoneyOf(row.value(QStringLiteral("rateCurrencySeller%1").arg(n))))},
            {t.trTotalCommission(),
             ltrIsolate(ldbMoneyOf(row.value(QStringLiteral("profitCurrencySeller%1").arg(n))))}};
        for (int i = 0; i < figures.size(); ++i) {
            auto *label = new PlainLabel(figures.at(i).first, block);
            label->setFixedWidth(120);
            label->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::mutedGrey)));
            grid->addWidget(label, i + 1, 0);
            grid->addWidget(new PlainLabel(figures.at(i).second, block), i + 1, 1);
        }
        sheet->addBlock(block);
    }
    // The button keeps the id and a guarded controller instead of the row, so it works as long as
    // the controller lives and does nothing after that.
    QPointer<LdbController> controller(m_controller);
    sheet->setViewButton(t.ldbViewDocument(), QStringLiteral("listOfDoubleTrades"), QStringLiteral("veiwTransactions"),
                         [controller, id] {
                             if (controller)
                                 controller->openTrade(id);
                         });
    sheet->open();
    return sheet;
}

// Builds a new filter form each time it is called. The fields write each choice straight to the
// controller, and its changed() brings the values back through refresh, so the controller stays
// the one holder of the filters.
QWidget *ListOfDoubleTradesPage::buildFilters()
{
    const AppLocalizations &t = AppLocalizations::of();
    QPointer<LdbController> c(m_controller);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("doubleTradesFilters"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(10);
    if (!c)
        return body;
    column->addWidget(registerPresets({{QStringLiteral("today"), t.today()},
                                            {QStringLiteral("yesterday"), t.trYesterday()},
                                            {QStringLiteral("week"), t.ldbThisWeek()},
                                            {QStringLiteral("month"), t.trThisMonth()},
                                            {QStringLiteral("last30"), t.trLast30()}},
                                           [c](const QString &name) {
                                               if (c)
                                                   c->applyPreset(name);
                                           }));
    // Made once; a change (a preset moves the dates) hands them new values.
    auto *fromDate = new SystemDateField(t.dcFromDate(), c->fromDate(), [c](const QString &date) {
        if (c)
            c->setFromDate(date);
    });
    auto *toDate = new SystemDateField(t.dcToDate(), c->toDate(), [c](const QString &date) {
        if (c)
            c->setToDate(date);
    });
    LookupSelect *account = registerSelect(t.homeCustomer(), c->accounts(), c->aid(), [c](std::optional<qint64> id) {
        if (c)
            c->setAid(id);
    });
    auto *accountTools = new TradeAccountTools(std::nullopt, std::nullopt, [c] {
        if (c)
            fireAndForget(c->reloadAccounts());
    });
    auto *accountRow = new QHBoxLayout;
    accountRow->setContentsMargins(0, 0, 0, 0);
    accountRow->addWidget(account, 1);
    accountRow->addWidget(accountTools);
    LookupSelect *user = registerSelect(t.trUser(), c->users(), c->userId(), [c](std::optional<qint64> id) {
        if (c)
            c->setUserId(id);
    });
    column->addWidget(fromDate);
    column->addWidget(toDate);
    column->addLayout(accountRow);
    column->addWidget(user);
    column->addStretch(1);
    // Captures the widgets and the guarded pointer by value, since it runs long after this
    // function has returned.
    const auto refresh = [=] {
        if (!c)
            return;
        fromDate->setValue(c->fromDate());
        toDate->setValue(c->toDate());
        account->setLookup(c->accounts(), c->aid());
        // The tools get the account as found in the loaded list, so an id that is not in it, as
        // before the accounts arrive, leaves them without one.
        const std::optional<LookupItem> chosen = DebtorsScope::findLookup(c->accounts(), c->aid());
        accountTools->setAccount(chosen ? std::optional<qint64>(chosen->id) : std::nullopt,
                                 chosen ? std::optional<QString>(chosen->label) : std::nullopt);
        user->setLookup(c->users(), c->userId());
    };
    // Called once by hand to fill the account tools, which were made without an account.
    refresh();
    // body is the context of the connection, so Qt cuts it when the form is destroyed and refresh
    // does not reach freed fields.
    connect(c, &PageController::changed, body, refresh);
    chainTabOrder(body);
    return body;
}
