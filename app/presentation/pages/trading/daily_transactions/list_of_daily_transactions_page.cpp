/*
 * Shows the daily trades as grouped cards or table rows, with a display toolbar, a filter panel
 * and a details sheet for a tapped trade. The controller holds the state: widgets call its
 * setters, its changed signal runs render() for the toolbar and list, and a refresh inside
 * buildFilters() does the same for the filter fields. The list is a chain in which the entries
 * model says what stands at a row and cardAt() turns that entry into a card. Callbacks check that
 * the controller still exists before they use it, since the page doesn't own it.
 */
#include "presentation/pages/trading/daily_transactions/list_of_daily_transactions_page.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/money/figure_total.h"
#include "presentation/shared/register/register_details_sheet.h"
#include "presentation/shared/register/register_frame.h"
#include "presentation/pages/trading/daily_transactions/list_of_daily_transactions_controller.h"
#include "presentation/pages/trading/daily_transactions/list_of_daily_transactions_model.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/plain_label.h"
#include "presentation/widgets/ltr_isolate.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using DtController = ListOfDailyTransactionsController;

// A value that can't be read as a number reaches moneyText as no value rather than as 0, so a
// missing figure isn't passed off as a real zero.
QString dtMoneyOf(const QVariant &value)
{
    const QVariant number = systemNum(value);
    return moneyText(number.isValid() ? std::optional<double>(number.toDouble()) : std::nullopt);
}

// Zero counts as positive: -0.01 takes the negative tone, 0 and 0.01 the positive one.
CardTone dtToneOf(double value)
{
    return value < 0 ? CardTone::negative : CardTone::positive;
}

CardTone dtToneOf(const FigureTotal &total)
{
    return dtToneOf(total.value());
}

// What a mark on any of the three nets means.
QString dtNetsNote(const DtNets &nets)
{
    return figureTotalNote({nets.amount, nets.against, nets.base});
}

// Blank parts are dropped before joining, so a missing name leaves no stray separator: a date and
// a part of spaces give the date alone, and two blank parts give an empty string.
QString dtJoin(const QStringList &parts)
{
    QStringList kept;
    for (const QString &part : parts) {
        if (!part.trimmed().isEmpty())
            kept << part.trimmed();
    }
    return kept.join(itemSeparator());
}

// The chip is checkable, so a click flips its state before the clicked handler runs. The object
// name is how a particular chip can be found from outside. The four colours go in with one arg()
// call, which fills the places by number, so %4 may stand before %2 in the style text.
QPushButton *dtToggleChip(const QString &text, const QString &name, QWidget *parent)
{
    auto *chip = new QPushButton(text, parent);
    chip->setObjectName(name);
    chip->setCheckable(true);
    chip->setCursor(Qt::PointingHandCursor);
    QFont font = chip->font();
    font.setPixelSize(12);
    chip->setFont(font);
    chip->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 12px; padding: 3px 10px;"
                                       " background: white; color: %4; }"
                                       "QPushButton:checked { background: %2; border-color: %3; }")
                            .arg(AppColors::css(AppColors::lightSlate), AppColors::css(AppColors::paleBlue),
                                 AppColors::css(AppColors::primaryBlue), AppColors::css(AppColors::darkText)));
    return chip;
}
} // namespace

// The order of the steps counts. The entries model comes first because the cards model reads it,
// and buildDisplayToolbar() has to run before render(), which uses the four buttons it stores. The
// changed signal is connected near the end, when everything render() touches exists.
ListOfDailyTransactionsPage::ListOfDailyTransactionsPage(ListOfDailyTransactionsController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    const AppLocalizations &t = AppLocalizations::of();
    DtController *c = m_controller;
    m_entries = new ListOfDailyTransactionsModel(c, this);
    m_cards = new RecordCardsModel(m_entries, [this](int row) { return cardAt(row); }, this);
    m_area = new RecordListArea(nullptr, m_cards, t.trNoTrades());
    m_area->setColumnHeadings(AppLocalizations::of().pvVoucher(), AppLocalizations::of().dcDetails());
    m_area->setObjectName(QStringLiteral("dailyTransactionsList"));
    connect(m_area, &RecordListArea::rowTapped, this, &ListOfDailyTransactionsPage::onTapped);
    connect(m_area, &RecordListArea::retryRequested, this, [this] {
        if (m_controller)
            fireAndForget(m_controller->search());
    });

    // One handler serves both the chip in the frame and the bookmark button of the scaffold, so
    // the two can't drift apart in what they save.
    const auto save = [this] {
        if (m_controller)
            m_controller->saveDefaultState();
    };
    auto *saveChip = new ActionChip(t.dtSaveDefault(), AppIcons::icon(QStringLiteral("bookmark_add")), save);
    saveChip->setObjectName(QStringLiteral("dailySaveChip"));
    m_saveChip = saveChip;

    RegisterFrame::Parts parts;
    // The summary is a function, so it is worked out from the controller's filters and the current
    // language when asked for, and is empty once the controller has gone. The filters are also
    // passed as a function, while the display toolbar is handed over as a finished widget.
    parts.summary = [this] { return m_controller ? m_controller->filterSummary(AppLocalizations::of()) : QString(); };
    parts.filters = [this] { return buildFilters(); };
    parts.display = buildDisplayToolbar();
    parts.listArea = m_area;
    parts.leadingChips = {saveChip};
    m_frame = new RegisterFrame(c, std::move(parts));

    auto *bookmark = new QToolButton;
    bookmark->setObjectName(QStringLiteral("dailySaveAction"));
    bookmark->setIcon(AppIcons::icon(QStringLiteral("bookmark_add"), AppColors::white));
    bookmark->setToolTip(t.dtSaveDefault());
    bookmark->setAutoRaise(true);
    connect(bookmark, &QToolButton::clicked, this, save);

    // The scaffold keeps this callback, so it goes through a guarded pointer to the page and then
    // checks the controller as well. Awaiting the search keeps the refresh running until the
    // answer is in.
    QPointer<ListOfDailyTransactionsPage> self(this);
    m_scaffold = new SystemPageScaffold(t.homeDailyTransactions(), m_frame, {bookmark}, [self]() -> QCoro::Task<void> {
        if (self && self->m_controller)
            co_await self->m_controller->search();
    });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);

    // The two options are copied before the first render(), which compares them with the
    // controller's. Left at other values, they could make that first run reformat cards for a
    // change that didn't happen.
    if (c) {
        m_hideRateOne = c->hideRateOne();
        m_showSubtotals = c->showSubtotals();
        connect(c, &PageController::changed, this, &ListOfDailyTransactionsPage::render);
    }
    render();
}

// Any basis other than "againstCry" gives the trade currency button, so the caller gets a button
// even for a name that isn't known.
QAbstractButton *ListOfDailyTransactionsPage::basisButton(const QString &basis) const
{
    return basis == QLatin1String("againstCry") ? m_byCounter : m_byTrade;
}

// Runs once from the constructor and then on each change the controller signals. It goes one way,
// from controller to widgets: setChecked() doesn't emit clicked, and the chips are wired to
// clicked, so updating them here doesn't call the setters again.
void ListOfDailyTransactionsPage::render()
{
    if (!m_controller)
        return;
    const DtController *c = m_controller;
    // The two buttons share an exclusive group, where the checked button ignores
    // setChecked(false). On a move to "againstCry" the first call therefore does nothing, and it
    // is the second, with true, that unchecks the other button.
    m_byTrade->setChecked(c->groupBasis() == QLatin1String("cry"));
    m_byCounter->setChecked(c->groupBasis() == QLatin1String("againstCry"));
    m_hideRateOneChip->setChecked(c->hideRateOne());
    m_subtotalsChip->setChecked(c->showSubtotals());
    // Must come before the reformat test: when the entries were made again the model has already
    // been reset, and a reformat on top of that would be repeated work.
    const bool rebuilt = m_entries->sync();
    // Display options change how rows read, not which rows there are.
    if (!rebuilt && (m_hideRateOne != c->hideRateOne() || m_showSubtotals != c->showSubtotals()))
        m_cards->reformat();
    // Stored after the comparison, so the next change is measured against the options the cards
    // were last drawn with.
    m_hideRateOne = c->hideRateOne();
    m_showSubtotals = c->showSubtotals();
}

// Called by the cards model with a list row, which entryAt() turns into an entry. There are three
// outcomes: the grand totals, a group's header or a trade. A missing controller or a group index
// out of range gives a default card instead of a failed lookup.
RecordCard ListOfDailyTransactionsPage::cardAt(int row) const
{
    RecordCard card;
    if (!m_controller)
        return card;
    const DtController *c = m_controller;
    const AppLocalizations &t = AppLocalizations::of();
    const ListOfDailyTransactionsModel::Entry entry = m_entries->entryAt(row);
    // Has to be tested before the group index is checked: the totals entry has group -1 and would
    // otherwise come back as an empty card.
    if (entry.kind == ListOfDailyTransactionsModel::Entry::Kind::totals) {
        const DtNets nets = c->grandNets();
        card.kind = RecordCard::Kind::card;
        card.title = t.dtGrandTotal();
        card.tappable = false;
        // As a group's header: the net amount as the card's figure, the other
        // nets in the table's columns of what they sum.
        card.amount = figureTotalText(nets.amount);
        // The note is made from the three nets together, so a figure left out of the base net is
        // also explained here, although the card's main figure is the amount net.
        card.amountNote = dtNetsNote(nets);
        card.amountTone = dtToneOf(nets.amount);
        card.amountLabel = t.dtNetAmount();
        card.lines.append(RecordCardLine{t.dtNetAgainst(), figureTotalText(nets.against), true, dtToneOf(nets.against),
                                         t.dtAgainstAmount(), {}});
        card.lines.append(RecordCardLine{t.dtNetBase(), figureTotalText(nets.base), true, dtToneOf(nets.base), {}, {}});
        return card;
    }
    if (entry.group < 0 || entry.group >= c->grouped().size())
        return card;
    const DtGroup &group = c->grouped().at(entry.group);
    if (entry.kind == ListOfDailyTransactionsModel::Entry::Kind::header) {
        card.kind = RecordCard::Kind::header;
        // The count is taken from the group, not from the entries on show, so a collapsed group of
        // 5 trades still reads 5.
        card.title = group.key + itemSeparator() + QString::number(group.rows.size());
        card.collapsed = c->isCollapsed(group.key);
        card.tappable = true;
        // With subtotals off a header keeps its title and count alone. The grand totals card above
        // doesn't look at this option and shows its nets either way.
        if (c->showSubtotals()) {
            card.amount = figureTotalText(group.nets.amount);
            card.amountNote = dtNetsNote(group.nets);
            card.amountTone = dtToneOf(group.nets.amount);
            // The group's three small nets, under its header while it is open.
            if (!card.collapsed) {
                // Each label beside its own net, a negative's sign in front in Persian.
                card.subtitle = figuresLine({{t.dtNetAmount(), figureTotalText(group.nets.amount)},
                                             {t.dtNetAgainst(), figureTotalText(group.nets.against)},
                                             {t.dtNetBase(), figureTotalText(group.nets.base)}});
            }
            // The table shows them in the columns of what they sum, by sign
            // (a header's card draws no lines).
            card.lines.append(RecordCardLine{t.dtNetAgainst(), figureTotalText(group.nets.against), true,
                                             dtToneOf(group.nets.against), t.dtAgainstAmount(), {}});
            card.lines.append(RecordCardLine{t.dtNetBase(), figureTotalText(group.nets.base), true,
                                             dtToneOf(group.nets.base), {}, {}});
        }
        return card;
    }
    // entry.row indexes the controller's full row list, not the position within the group: a group
    // may hold rows 0, 3 and 7, and its second trade is then row 3. at() needs the index to be in
    // range.
    const QVariantMap &trade = c->rows().at(entry.row);
    // Whatever isBuy() doesn't accept is shown as a sell, in the title as well as in the tone.
    const bool buy = DtController::isBuy(trade);
    card.kind = RecordCard::Kind::card;
    card.title = QStringLiteral("#") + systemStr(trade.value(QStringLiteral("id"))) + itemSeparator()
        + (buy ? t.homeBuy() : t.homeSell());
    card.subtitle = dtJoin({RegisterController::shortDateTime(trade.value(QStringLiteral("dateTime"))),
                            systemStr(trade.value(QStringLiteral("onAccountDetailName")))});
    // The amount is printed as the row carries it, with no sign added for a sell. The word in the
    // title and the tone tell the direction, while the signed figures appear in the nets.
    card.amount = dtMoneyOf(trade.value(QStringLiteral("amount"))) + QLatin1Char(' ')
        + systemStr(trade.value(QStringLiteral("crySymbol")));
    card.amountTone = buy ? CardTone::positive : CardTone::negative;
    card.tappable = true;
    // No line at all is added when displayRate() gives none, which depends on the hide-rate
    // option. This is why render() has to reformat the cards when that option changes though the
    // entries stay the same.
    if (const std::optional<QString> rate = c->displayRate(trade))
        card.lines.append(RecordCardLine{t.homeRate(), *rate, true, CardTone::neutral});
    // The code is used twice: in the label, so a card names its currency, and after the amount in
    // the table text. For 250 in EUR the label ends in "(EUR)" while the table text reads "250
    // EUR", under a heading that names no currency.
    const QString againstCry = systemStr(trade.value(QStringLiteral("againstCry")));
    const QString againstAmount = dtMoneyOf(trade.value(QStringLiteral("againstAmount")));
    // One table column for every counter currency, the code beside the amount.
    card.lines.append(RecordCardLine{t.dtAgainstAmount() + QStringLiteral(" (") + againstCry + QLatin1Char(')'),
                                     againstAmount, true, CardTone::neutral, t.dtAgainstAmount(),
                                     againstAmount + QLatin1Char(' ') + againstCry});
    card.lines.append(RecordCardLine{t.dtPayType(), DtController::payLabel(t, systemInt(trade.value(QStringLiteral("payType")))),
                                     false, CardTone::neutral});
    card.lines.append(RecordCardLine{t.dtReceiveType(),
                                     DtController::receiveLabel(t, systemInt(trade.value(QStringLiteral("receiveType")))),
                                     false, CardTone::neutral});
    // The user and dependency lines appear only when there is something to say, which keeps the
    // cards short. The details sheet lists both in any case and states there when a trade has no
    // dependency.
    const QString user = systemStr(trade.value(QStringLiteral("user")));
    if (!user.isEmpty())
        card.lines.append(RecordCardLine{t.trUser(), user, false, CardTone::neutral});
    if (DtController::hasDependency(trade))
        card.lines.append(RecordCardLine{t.dtDependency(), t.dtHasDependency(), false, CardTone::info});
    return card;
}

// A tap on a header only changes the controller's collapsed set; the list follows when render()
// syncs the entries. A tap on a trade opens its details. The totals entry matches neither test, so
// nothing happens.
void ListOfDailyTransactionsPage::onTapped(int row)
{
    if (!m_controller)
        return;
    const ListOfDailyTransactionsModel::Entry entry = m_entries->entryAt(row);
    if (entry.kind == ListOfDailyTransactionsModel::Entry::Kind::header) {
        m_controller->toggleGroup(m_controller->grouped().value(entry.group).key);
        return;
    }
    if (entry.kind == ListOfDailyTransactionsModel::Entry::Kind::trade)
        openRowDetails(m_controller->rows().value(entry.row));
}

// Builds and opens the sheet, and returns it so that the caller can reach it. The pointer is good
// only until the sheet is closed, because it deletes itself then. Without a controller there is no
// sheet and the result is null.
RegisterDetailsSheet *ListOfDailyTransactionsPage::openRowDetails(const QVariantMap &row)
{
    const AppLocalizations &t = AppLocalizations::of();
    const DtController *c = m_controller;
    if (!c)
        return nullptr;
    // These two helpers hold the row by reference, which is fine because they are used up within
    // this call. The view button's handler lives on with the sheet and so takes its own copy of
    // the row.
    const auto text = [&row](const char *key) { return systemStr(row.value(QString::fromLatin1(key))); };
    const auto money = [&row](const char *key) { return dtMoneyOf(row.value(QString::fromLatin1(key))); };
    const bool buy = DtController::isBuy(row);
    // baseMount is preferred and baseAmount steps in only when the first is missing or null. A
    // baseMount of 0 isn't null, so it is shown as 0 even if baseAmount holds 1200.
    const QVariant base = row.value(QStringLiteral("baseMount")).isNull() ? row.value(QStringLiteral("baseAmount"))
                                                                          : row.value(QStringLiteral("baseMount"));
    // The lines stand in the order they are listed. The rate follows the same hide option as the
    // cards and is left empty when displayRate() gives none. The second address line joins city
    // and country through dtJoin(), so one of them may be missing without leaving a separator
    // behind.
    QList<RegisterDetailLine> lines{
        {RegisterDetailLine::Kind::line, t.homeAccount(), text("onAccountDetailName")},
        {RegisterDetailLine::Kind::line, t.homeAmount(), money("amount") + QLatin1Char(' ') + text("crySymbol"), true},
        {RegisterDetailLine::Kind::line, t.homeRate(), c->displayRate(row).value_or(QString()), true},
        {RegisterDetailLine::Kind::line, t.dtAgainstAmount(), money("againstAmount") + QLatin1Char(' ') + text("againstCry"),
         true},
        {RegisterDetailLine::Kind::line, t.dtBaseAmount(), dtMoneyOf(base), true},
        {RegisterDetailLine::Kind::line, t.dtCharge(), money("charge"), true},
        {RegisterDetailLine::Kind::line, t.dtCommission(), money("commission"), true},
        {RegisterDetailLine::Kind::line, t.dtPayType(), DtController::payLabel(t, systemInt(row.value(QStringLiteral("payType"))))},
        {RegisterDetailLine::Kind::line, t.dtReceiveType(),
         DtController::receiveLabel(t, systemInt(row.value(QStringLiteral("receiveType"))))},
        {RegisterDetailLine::Kind::line, t.dtDependency(),
         DtController::hasDependency(row) ? t.dtHasDependency() : t.dtNoDependency()},
        {RegisterDetailLine::Kind::line, t.dtCustomerGroup(), text("category")},
        {RegisterDetailLine::Kind::line, t.dtAccountCode(), text("accountNumber")},
        {RegisterDetailLine::Kind::line, t.trUser(), text("user")},
        {RegisterDetailLine::Kind::line, t.homeDescription(), text("description")},
        {RegisterDetailLine::Kind::line, t.dtOkey(), text("okey")},
        {RegisterDetailLine::Kind::line, t.dtIdType(), text("idType")},
        {RegisterDetailLine::Kind::line, t.dtIdNumber(), text("idCode")},
        {RegisterDetailLine::Kind::line, t.dtIssuedFrom(), text("countryName")},
        {RegisterDetailLine::Kind::line, t.address(), text("address")},
        {RegisterDetailLine::Kind::line, t.address(), dtJoin({text("currentCityName"), text("currentCountryName")})},
        {RegisterDetailLine::Kind::line, t.nationality(), text("nationalityCountryName")},
        {RegisterDetailLine::Kind::line, t.dcBirthDate(), text("birthDate")},
        {RegisterDetailLine::Kind::line, t.email(), text("email")},
        {RegisterDetailLine::Kind::line, t.mobile(), text("mobile")},
    };
    auto *sheet = new RegisterDetailsSheet(t.dtRowDetails() + itemSeparator() + QLatin1Char('#') + text("id"),
                                                buy ? t.homeBuy() : t.homeSell(), lines, 0.85, kitContextWindow());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    const qint64 accountId = DtController::accountIdOf(row);
    // accountIdOf() gives 0 for a row without an account, and the sheet then has no balance
    // heading and no rail.
    if (accountId > 0) {
        auto *heading = new PlainLabel(t.dcAccountBalance());
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        sheet->addBlock(heading);
        BanksAccountBalanceRailOptions options;
        options.showStatement = true;
        options.collapsible = true;
        options.initiallyExpanded = true;
        auto *rail = new BanksAccountBalanceRail(options);
        rail->setObjectName(QStringLiteral("dailyDetailsBalance"));
        rail->setAccount(accountId, text("onAccountDetailName"), 0);
        sheet->addBlock(rail);
    }
    // The sheet may outlast the controller, so the handler keeps a guarded pointer and does
    // nothing if the controller has gone by the time the button is pressed.
    QPointer<ListOfDailyTransactionsController> controller(m_controller);
    sheet->setViewButton(t.dtViewDocument(), QStringLiteral("listOfDailyTransactions"),
                         QStringLiteral("veiwTransactions"), [controller, row] {
                             if (controller)
                                 controller->openTrade(row);
                         });
    sheet->open();
    return sheet;
}

// Besides returning the bar, this fills the four button members that render() and basisButton()
// read, so it must run before either of them. The chips get no checked state here; the first
// render() sets it.
QWidget *ListOfDailyTransactionsPage::buildDisplayToolbar()
{
    const AppLocalizations &t = AppLocalizations::of();
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("dailyDisplayToolbar"));
    auto *column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *segments = new QHBoxLayout();
    segments->setSpacing(0);
    // The group makes the two basis chips exclude each other, so a click on the chosen one can't
    // leave both unchecked. It belongs to the bar and goes away with it.
    auto *group = new QButtonGroup(bar);
    group->setExclusive(true);
    QPushButton *byTrade = dtToggleChip(t.dtGroupByTrade(), QStringLiteral("dailyBasisCry"), bar);
    QPushButton *byCounter = dtToggleChip(t.dtGroupByCounter(), QStringLiteral("dailyBasisAgainstCry"), bar);
    for (QPushButton *segment : {byTrade, byCounter}) {
        group->addButton(segment);
        segments->addWidget(segment, 1);
    }
    column->addLayout(segments);
    // Wired to clicked rather than toggled: render() also changes the checked state, and toggled
    // would send those changes back to the controller as if the user had made them.
    connect(byTrade, &QPushButton::clicked, this, [this] {
        if (m_controller)
            m_controller->setGroupBasis(QStringLiteral("cry"));
    });
    connect(byCounter, &QPushButton::clicked, this, [this] {
        if (m_controller)
            m_controller->setGroupBasis(QStringLiteral("againstCry"));
    });
    auto *chips = new QHBoxLayout();
    QPushButton *hideRateOne = dtToggleChip(t.dtHideRateOne(), QStringLiteral("dailyHideRateOne"), bar);
    QPushButton *subtotals = dtToggleChip(t.dtShowSubtotals(), QStringLiteral("dailyShowSubtotals"), bar);
    chips->addWidget(hideRateOne);
    chips->addWidget(subtotals);
    chips->addStretch(1);
    column->addLayout(chips);
    // The argument is the state after the click, so it can go to the setter as it is.
    connect(hideRateOne, &QPushButton::clicked, this, [this](bool on) {
        if (m_controller)
            m_controller->setHideRateOne(on);
    });
    connect(subtotals, &QPushButton::clicked, this, [this](bool on) {
        if (m_controller)
            m_controller->setShowSubtotals(on);
    });
    m_byTrade = byTrade;
    m_byCounter = byCounter;
    m_hideRateOneChip = hideRateOne;
    m_subtotalsChip = subtotals;
    return bar;
}

// Called through the frame's filters function, not from the constructor. The fields are made with
// their callbacks first, then refresh() fills them from the controller and stays connected to its
// changes. The callbacks hold a guarded pointer to the controller, not the page, so they don't
// depend on the page still being there.
QWidget *ListOfDailyTransactionsPage::buildFilters()
{
    const AppLocalizations &t = AppLocalizations::of();
    QPointer<ListOfDailyTransactionsController> c(m_controller);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("dailyFilters"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(10);
    // The fields below read their first values from the controller, so without one the panel stays
    // empty.
    if (!c)
        return body;

    column->addWidget(registerPresets({{QStringLiteral("today"), t.today()},
                                            {QStringLiteral("week"), t.tfRangeWeek()},
                                            {QStringLiteral("month"), t.trThisMonth()}},
                                           [c](const QString &name) {
                                               if (c)
                                                   c->applyPreset(name);
                                           }));
    // Every field is made once; a change (a preset moves the dates) hands
    // them new values, so the focus and the Tab order stay.
    const auto fromDate = new SystemDateField(t.dcFromDate(), c->fromDate(), [c](const QString &date) {
        if (c)
            c->setFromDate(date);
    });
    const auto toDate = new SystemDateField(t.dcToDate(), c->toDate(), [c](const QString &date) {
        if (c)
            c->setToDate(date);
    });
    // Unlike the pay and receive types, this list has a value for every choice and needs no Clear
    // button. The 2 that comes first is also the controller's initial trade type.
    const auto tradeType = new SystemDropdown(
        t.dtTradeType(), c->tradeType(), QVariantList{2, 0, 1},
        [c](const QVariant &v) {
            if (c)
                c->setTradeType(v.toInt());
        },
        [](const QVariant &v) { return DtController::tradeTypeLabel(AppLocalizations::of(), v.toInt()); });
    for (QWidget *w : {static_cast<QWidget *>(fromDate), static_cast<QWidget *>(toDate),
                       static_cast<QWidget *>(tradeType)})
        column->addWidget(w);

    // Turns a setter of the controller into a callback for a select, so the guard is written once.
    // An empty optional passes through unchanged and clears that filter.
    const auto set = [c](void (DtController::*setter)(std::optional<qint64>)) {
        return [c, setter](std::optional<qint64> id) {
            if (c)
                (c.data()->*setter)(id);
        };
    };
    LookupSelect *currency = registerSelect(t.homeCurrency(), c->currencies(), c->cry(), set(&DtController::setCry));
    LookupSelect *againstCurrency =
        registerSelect(t.homeAgainstCurrency(), c->currencies(), c->againstCry(), set(&DtController::setAgainstCry));
    // setAid and setUserId are inherited from the register's base controller; a pointer to a base
    // member converts to one of the derived class, so they fit the same helper.
    LookupSelect *customer = registerSelect(t.homeCustomer(), c->accounts(), c->aid(), set(&DtController::setAid));
    LookupSelect *user = registerSelect(t.trUser(), c->users(), c->userId(), set(&DtController::setUserId));
    LookupSelect *group = registerSelect(t.dtCustomerGroup(), c->groups(), c->groupId(), set(&DtController::setGroupId));
    for (QWidget *w : {static_cast<QWidget *>(currency), static_cast<QWidget *>(againstCurrency),
                       static_cast<QWidget *>(customer), static_cast<QWidget *>(user), static_cast<QWidget *>(group)})
        column->addWidget(w);

    // A type list from 0 to last, with a Clear button while a type is chosen.
    struct TypeFilter
    {
        SystemDropdown *dropdown;
        QPushButton *clear;
    };
    // last is included, so 6 gives the seven types 0 to 6. The dropdown starts with no value, and
    // an invalid value coming from it is handed on as no type rather than as type 0.
    const auto typeFilter = [column](const QString &label, int last,
                                     std::function<QString(std::optional<qint64>)> name,
                                     std::function<void(std::optional<qint64>)> set) {
        QVariantList items;
        for (int i = 0; i <= last; ++i)
            items << i;
        auto *dropdown = new SystemDropdown(
            label, QVariant(), items,
            [set](const QVariant &v) { set(v.isValid() ? std::optional<qint64>(v.toLongLong()) : std::nullopt); },
            [name](const QVariant &v) { return name(v.toLongLong()); });
        auto *clear = new QPushButton(AppLocalizations::of().dcClear());
        clear->setFlat(true);
        clear->setObjectName(QStringLiteral("dailyClear"));
        // Clear only tells the controller. The dropdown empties and the button hides when the
        // change comes back through refresh().
        QObject::connect(clear, &QPushButton::clicked, dropdown, [set] { set(std::nullopt); });
        column->addWidget(dropdown);
        column->addWidget(clear, 0, Qt::AlignRight);
        return TypeFilter{dropdown, clear};
    };
    const TypeFilter receive = typeFilter(
        t.dtReceiveType(), 6, [](std::optional<qint64> v) { return DtController::receiveLabel(AppLocalizations::of(), v); },
        set(&DtController::setReceiveType));
    const TypeFilter pay = typeFilter(
        t.dtPayType(), 7, [](std::optional<qint64> v) { return DtController::payLabel(AppLocalizations::of(), v); },
        set(&DtController::setPayType));

    // These amounts and the remark below work on text controllers that the page's controller
    // holds, so what is typed is already there and refresh() has no need to set them.
    column->addWidget(new OpsFieldPair(
        new AmountField(t.dtMinAgainst(), c->minAgainstText(), {}),
        new AmountField(t.dtMaxAgainst(), c->maxAgainstText(), {})));
    column->addWidget(new SystemTextField(t.dtRemark(), c->remarkText()));

    // The tiles start as off and get their true state from refresh(). Hide-rate and subtotals have
    // chips in the display toolbar too; both places call the same setters and follow the same
    // changed signal, which keeps them in step.
    const auto switchTile = [c, column](const QString &title, void (DtController::*setter)(bool)) {
        auto *tile = new SystemSwitchTile(title, false, [c, setter](bool on) {
            if (c)
                (c.data()->*setter)(on);
        });
        column->addWidget(tile);
        return tile;
    };
    SystemSwitchTile *hideRemittance = switchTile(t.dtHideRemittance(), &DtController::setHideRemittanceRelated);
    SystemSwitchTile *hideRateOne = switchTile(t.dtHideRateOne(), &DtController::setHideRateOne);
    SystemSwitchTile *subtotals = switchTile(t.dtShowSubtotals(), &DtController::setShowSubtotals);
    column->addStretch(1);

    // The test is whether a type is set, not whether it is nonzero: type 0 is a real choice, so it
    // is shown in the dropdown and keeps its Clear button visible.
    const auto showType = [](const TypeFilter &filter, std::optional<qint64> value) {
        filter.dropdown->setValue(value ? QVariant(*value) : QVariant());
        filter.clear->setVisible(value.has_value());
    };
    // The copy capture takes the field pointers, not the fields. They point to widgets inside the
    // body, so this function must not run after the body has gone.
    const auto refresh = [=]() {
        if (!c)
            return;
        fromDate->setValue(c->fromDate());
        toDate->setValue(c->toDate());
        tradeType->setValue(c->tradeType());
        currency->setLookup(c->currencies(), c->cry());
        againstCurrency->setLookup(c->currencies(), c->againstCry());
        customer->setLookup(c->accounts(), c->aid());
        user->setLookup(c->users(), c->userId());
        group->setLookup(c->groups(), c->groupId());
        showType(receive, c->receiveType());
        showType(pay, c->payType());
        hideRemittance->setValue(c->hideRemittanceRelated());
        hideRateOne->setValue(c->hideRateOne());
        subtotals->setValue(c->showSubtotals());
    };
    refresh();
    // Using the body as the context ends the connection when the body is destroyed, which is what
    // keeps the field pointers in refresh() valid whenever it runs.
    connect(c, &PageController::changed, body, refresh);
    // Comes last so that the chain covers the finished set of fields; one added after this call
    // would be left out of it.
    chainTabOrder(body);
    return body;
}
