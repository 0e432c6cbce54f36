/*
 * Puts exchange rates on the remittances of a list, and shows or deletes a stored batch of rates.
 * Applying goes from the controller's searched agent and rows, through a form object holding the
 * typed values and the sheet that edits it, to a yes/no question and one PUT. The form must
 * outlive its sheet, because the request body is read from it after the sheet closes. The detail
 * path loads a record by id and gives its sheet a callback that asks and deletes. A receive flag
 * picks the side's paths, id key and default rates.
 */
#include "presentation/pages/remittances/common/remittance_rates_actions.h"

#include "core/async/busy_lease.h"
#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/common/remitt_list_controller.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/plain_label.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Only 1 means divide; 0 and any other number read as multiply, the same reading the form uses
// when it stores a sign.
QString ratesSignLabel(const AppLocalizations &t, int sign)
{
    return sign == 1 ? t.remSignDivide() : t.remSignMultiply();
}

QLabel *ratesHeading(const QString &text)
{
    auto *label = new PlainLabel(text);
    label->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 14px; margin-top: 8px;"));
    return label;
}

QLabel *ratesEmpty(const QString &text)
{
    auto *label = new PlainLabel(text);
    label->setObjectName(QStringLiteral("ratesEmpty"));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::mutedGrey)));
    return label;
}

// Stands in a dash for empty text, so a detail line never shows a caption with nothing beside it.
QString ratesOrDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("\u2014") : text;
}
} // namespace

// Builds one rate line per listed currency, prefilled from the default rate that findRate gives
// for that currency and agent. The controllers are children of the form, so they live exactly as
// long as it does.
RemittApplyRatesForm::RemittApplyRatesForm(QList<LookupItem> currencies, QList<LookupItem> listed,
                                           const QList<RemittDefaultRate> &rates, qint64 agentAid, bool receive,
                                           QObject *parent)
    : QObject(parent)
    , m_currencies(std::move(currencies))
    , m_buyRate(new TextController(this))
    , m_description(new TextController(this))
{
    // The first currency is the starting choice. With an empty list the choice stays unset, and
    // body() then leaves "cry" out.
    if (!m_currencies.isEmpty())
        m_againstCry = m_currencies.first().id;
    for (const LookupItem &currency : listed) {
        RateLine line;
        line.currency = currency;
        line.rate = new TextController(this);
        if (const auto row = RemittScope::findRate(rates, currency.id, agentAid)) {
            // A received remittance takes the buy rate and falls back to the mid rate; a sent one
            // takes the sell rate with no fallback. With buyRate 0 and midRate 1.5, the received
            // side is prefilled with 1.5. A value of 0 or less leaves the field blank for the user
            // to fill.
            const double value = receive ? (row->buyRate > 0 ? row->buyRate : row->midRate) : row->sellRate;
            if (value > 0)
                line.rate->setText(remRateText(value));
            // Any stored sign other than 1 becomes 0, so a line holds just the two values the
            // dropdown offers.
            line.sign = row->sign == 1 ? 1 : 0;
        }
        m_lines << line;
    }
}

// An index outside the lines is ignored, and the sign is folded to 0 or 1 as in the constructor.
void RemittApplyRatesForm::setSign(int line, int sign)
{
    if (line >= 0 && line < m_lines.size())
        m_lines[line].sign = sign == 1 ? 1 : 0;
}

// Gathers the distinct positive currency ids that decide which rate lines the sheet gets. Rows
// with "cry" of 3, "5" and 3 again give 3, 5.
QList<qint64> RemittApplyRatesForm::rowCurrencies(const QList<QVariantMap> &rows)
{
    QList<qint64> out;
    for (const QVariantMap &row : rows) {
        const QVariant cry = row.value(QStringLiteral("cry"));
        std::optional<qint64> id;
        // The id may arrive as text or as a number, and each form has its own reader. A value that
        // is neither whole-number text nor an integer leaves id empty, and the row adds no
        // currency.
        if (cry.typeId() == QMetaType::QString)
            id = RemittListController::wholeNumber(cry.toString());
        else if (systemIsInteger(cry))
            id = systemInt(cry);
        if (id && *id > 0 && !out.contains(*id))
            out << *id;
    }
    return out;
}

// Ids keep the order of the rows, and a repeated id is kept, unlike in rowCurrencies(). Rows
// without a positive id are left out, so the result can be shorter than the input.
QList<qint64> RemittApplyRatesForm::rowIds(const QList<QVariantMap> &rows)
{
    QList<qint64> out;
    for (const QVariantMap &row : rows) {
        if (const auto id = systemInt(row.value(QStringLiteral("id"))); id && *id > 0)
            out << *id;
    }
    return out;
}

// Pairs each number field with its caption, the buy rate first and then the lines in sheet order,
// so that a refusal can name the field. The sheet asks this before it closes, while the text can
// still be corrected.
std::optional<QString> RemittApplyRatesForm::unreadableNumber() const
{
    const AppLocalizations &t = AppLocalizations::of();
    QList<TypedNumberField> fields{{t.remBuyRate(), m_buyRate}};
    for (const RateLine &line : m_lines)
        fields.append({t.remRateForCurrency(line.currency.label), line.rate});
    return unreadableNumberRefusal(fields);
}

// Reads the controllers at the moment of the call, so it gives what was typed last. It does not
// check the numbers itself; unreadableNumber() has to come first.
QVariantMap RemittApplyRatesForm::body(qint64 agentAid, const QList<qint64> &ids, bool receive) const
{
    QVariantMap body;
    body.insert(QStringLiteral("agentId"), agentAid);
    body.insert(QStringLiteral("buyRate"), readAmount(m_buyRate->text()));
    QVariantList saleRate;
    for (const RateLine &line : m_lines) {
        saleRate << QVariantMap{{QStringLiteral("currencyId"), line.currency.id},
                                {QStringLiteral("rate"), readAmount(line.rate->text())},
                                {QStringLiteral("sign"), line.sign}};
    }
    body.insert(QStringLiteral("saleRate"), saleRate);
    // The key is absent, not null, when no against currency is chosen.
    if (m_againstCry)
        body.insert(QStringLiteral("cry"), *m_againstCry);
    body.insert(QStringLiteral("commission"), 0);
    body.insert(QStringLiteral("description"), m_description->text().trimmed());
    QVariantList idList;
    for (qint64 id : ids)
        idList << id;
    // The ids go under one key only, chosen by the side: a body for received remittances has no
    // "remittSendIds" and the reverse.
    body.insert(receive ? QStringLiteral("remittReceiveIds") : QStringLiteral("remittSendIds"), idList);
    return body;
}

// Fields are bound directly to the form's controllers and setters, so there is no separate step
// that copies values back. The lines must exist before this runs, since the rows are laid out once
// from form->lines().
RemittApplyRatesSheet::RemittApplyRatesSheet(const AppLocalizations &t, RemittApplyRatesForm *form, QWidget *parent)
    : TitledSheet(t.remApplyRates(), 0.92, parent)
    , m_form(form)
{
    setObjectName(QStringLiteral("remittApplyRatesSheet"));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(10);
    column->addWidget(new AmountField(t.remBuyRate(), form->buyRate(), {}));
    const QList<LookupItem> currencies = form->currencies();
    QVariantList ids;
    // The select works on bare ids; the label callback turns an id back into text from its own
    // copy of the currencies, and gives empty text for an unknown id.
    for (const LookupItem &item : currencies)
        ids << item.id;
    column->addWidget(new SystemSearchSelect(
        t.homeAgainstCurrency(), form->againstCry() ? QVariant(*form->againstCry()) : QVariant(), ids,
        [currencies](const QVariant &v) {
            const auto item = RemittScope::findLookup(currencies, v.toLongLong());
            return item ? item->label : QString();
        },
        [form](const std::optional<QVariant> &v) {
            // An empty choice is ignored, so the form keeps the against currency it had.
            if (v)
                form->setAgainstCry(v->toLongLong());
        }));
    column->addWidget(new SystemTextField(t.remDescription(), form->description()));
    for (int i = 0; i < form->lines().size(); ++i) {
        const RemittApplyRatesForm::RateLine &line = form->lines().at(i);
        auto *rate = new AmountField(t.remRateForCurrency(line.currency.label), line.rate, {});
        rate->setObjectName(QStringLiteral("rateLine%1").arg(i));
        column->addWidget(rate);
        // The callback keeps the line's index, not a reference to the line, and setSign() checks
        // it against the list. The values 0 and 1 are the ones ratesSignLabel() puts into words.
        column->addWidget(new SystemDropdown(
            t.remSign(), line.sign, QVariantList{0, 1}, [form, i](const QVariant &v) { form->setSign(i, v.toInt()); },
            [](const QVariant &v) { return ratesSignLabel(AppLocalizations::of(), v.toInt()); }));
    }
    // The button sends nothing. It only closes the sheet as accepted, and
    // openApplyExchangeRatesSheet() goes on from there.
    m_apply = new CustomButton(ButtonType::greenFill, t.remApplyRates(), [this] {
        // Refused here, so nothing typed is lost.
        if (const std::optional<QString> unreadable = m_form ? m_form->unreadableNumber() : std::nullopt) {
            Utils::showSnackBar(*unreadable, SnackBarType::error);
            return;
        }
        accept();
    });
    m_apply->setObjectName(QStringLiteral("remittApplyRatesButton"));
    column->addWidget(m_apply);
    column->addStretch(1);
    scroll->setWidget(inner);
    content()->addWidget(scroll);
}

QPushButton *RemittApplyRatesSheet::applyButton() const
{
    return m_apply->button();
}

// Runs the whole apply flow and stops quietly when the controller goes away or the user backs out.
// Both the agent and at least one usable currency are needed before anything is loaded.
QCoro::Task<void> openApplyExchangeRatesSheet(RemittListController *controller, bool receive)
{
    // The controller can be destroyed during any wait below, so self is tested after each co_await
    // before the controller is used again.
    QPointer<RemittListController> self(controller);
    const AppLocalizations &t = AppLocalizations::of();
    // One snapshot of what the last search listed: the filter may have
    // changed since without a search, and the rows may change after this.
    const std::optional<qint64> agent = controller->searchedAgentAid();
    const QList<QVariantMap> rows = controller->rows();
    if (!agent) {
        Utils::showSnackBar(t.remSelectAgent(), SnackBarType::warning);
        co_return;
    }
    // Empty both when no rows are listed and when none of them carries a usable currency; the user
    // gets the same message for either.
    const QList<qint64> wanted = RemittApplyRatesForm::rowCurrencies(rows);
    if (wanted.isEmpty()) {
        Utils::showSnackBar(t.remNoRows(), SnackBarType::warning);
        co_return;
    }
    QList<LookupItem> currencies = co_await RemittScope::loadCurrencies();
    if (!self)
        co_return;
    const QList<RemittDefaultRate> rates = co_await RemittScope::loadDefaultRates();
    if (!self)
        co_return;
    // Keeps the order of the rows. A currency the loaded list does not know has no label to show
    // and gets no rate line.
    QList<LookupItem> listed;
    for (qint64 id : wanted) {
        if (const auto item = RemittScope::findLookup(currencies, id))
            listed << *item;
    }
    if (listed.isEmpty()) {
        Utils::showSnackBar(t.remNoRows(), SnackBarType::warning);
        co_return;
    }
    // The form has no parent, so this function owns it: it survives the sheet and is released
    // below by deleteLater().
    auto *form = new RemittApplyRatesForm(std::move(currencies), listed, rates, *agent, receive);
    const int answer = co_await TitledSheet::run(new RemittApplyRatesSheet(t, form));
    // Must come before deleteLater(), and is built whatever the answer was. The ids come from the
    // rows taken at the start, not from what the controller lists by now.
    const QVariantMap body = form->body(*agent, RemittApplyRatesForm::rowIds(rows), receive);
    form->deleteLater();
    if (!self || answer != QDialog::Accepted)
        co_return;
    // A second consent after the sheet's own button; a refusal here drops the typed values, as the
    // form is already on its way out.
    const bool yes = co_await systemConfirm(t.remApplyRates(), t.remApplyConfirm());
    if (!self || !yes)
        co_return;
    const QString path = receive ? QStringLiteral("/remitt-receives/apply-exchange-rate")
                                 : QStringLiteral("/remitt-sends/apply-exchange-rate");
    // The lambda holds its own copies of path and body, so the write does not depend on the form.
    // No value in the result means the write did not succeed, and the flow ends without the
    // success message.
    QCoro::Task<std::optional<QVariant>> applying =
        controller->runRowWrite([path, body] { return ServerConnection::system()->put(path, body); }, t.homeCreateFailed());
    const std::optional<QVariant> applied = co_await std::move(applying);
    if (!self || !applied)
        co_return;
    Utils::showSnackBar(t.remApplySuccess(), SnackBarType::success);
    // Searches again so the list reflects the applied rates. The search is started and not
    // awaited, so this flow ends without it.
    fireAndForget(controller->search());
}

// The agent list is tried first by "agentAid"; an unknown agent or one with an empty label falls
// back to the record's own "agentName", then to a dash.
QString RemittRatesBatchSheet::agentLabel(const QVariantMap &record, const QList<LookupItem> &agents)
{
    if (const auto aid = systemInt(record.value(QStringLiteral("agentAid")))) {
        if (const auto agent = RemittScope::findLookup(agents, *aid); agent && !agent->label.isEmpty())
            return agent->label;
    }
    return ratesOrDash(systemStr(record.value(QStringLiteral("agentName"))));
}

// Ends stored in the record win, and each missing one is worked out alone from the remittances.
// With no stored ends and ids 14, 9 and 11 the result is 9 and 14; with "fromRemit" 5 it is 5 and
// 14. With neither ends nor ids both stay empty.
std::pair<std::optional<qint64>, std::optional<qint64>> RemittRatesBatchSheet::range(const QVariantMap &record)
{
    QList<qint64> ids;
    for (const QVariantMap &row : systemNormalizeMapList(record.value(QStringLiteral("remittances")))) {
        if (const auto id = systemInt(row.value(QStringLiteral("id"))))
            ids << *id;
    }
    std::optional<qint64> first = systemInt(record.value(QStringLiteral("fromRemit")));
    std::optional<qint64> last = systemInt(record.value(QStringLiteral("toRemit")));
    // The emptiness test is required: min_element on an empty list returns end(), which must not
    // be dereferenced.
    if (!first && !ids.isEmpty())
        first = *std::min_element(ids.begin(), ids.end());
    if (!last && !ids.isEmpty())
        last = *std::max_element(ids.begin(), ids.end());
    return {first, last};
}

// The symbol is preferred, then the currency id as digits, then empty text.
QString RemittRatesBatchSheet::rateLineLabel(const QVariantMap &line)
{
    const QString symbol = systemStr(line.value(QStringLiteral("crySymbol")));
    if (!symbol.isEmpty())
        return symbol;
    const auto id = systemInt(line.value(QStringLiteral("currencyId")));
    return id ? QString::number(*id) : QString();
}

// A missing or unreadable rate shows as 0 and a missing sign counts as 0, that is, multiply.
QString RemittRatesBatchSheet::rateLineValue(const AppLocalizations &t, const QVariantMap &line)
{
    const QVariant rate = systemNum(line.value(QStringLiteral("rate")));
    const QString value = rate.isValid() ? systemTextForm(rate) : QStringLiteral("0");
    const int sign = int(systemInt(line.value(QStringLiteral("sign"))).value_or(0));
    return value + itemSeparator() + ratesSignLabel(t, sign);
}

// The first of the three keys that is present and not null decides, even if its text is empty;
// later keys are then not tried and a dash is shown.
QString RemittRatesBatchSheet::remittanceDate(const QVariantMap &row)
{
    QString date;
    for (const QString &key : {QStringLiteral("date"), QStringLiteral("datetime"), QStringLiteral("dateTime")}) {
        if (row.contains(key) && !row.value(key).isNull()) {
            date = systemStr(row.value(key));
            break;
        }
    }
    if (date.isEmpty())
        return QStringLiteral("\u2014");
    // Cuts a time off: "2024-03-05T10:20:00" becomes "2024-03-05". Shorter text is passed on
    // whole.
    if (date.size() >= 10)
        date = date.left(10);
    return CalendarPrefs::displayApiDate(date);
}

RemittRatesBatchSheet::RemittRatesBatchSheet(const AppLocalizations &t, qint64 id, const QVariantMap &record,
                                             const QList<LookupItem> &agents, Remove remove,
                                             QWidget *parent)
    : TitledSheet(t.remBatchDetail(), 0.92, parent)
    , m_remove(std::move(remove))
{
    setObjectName(QStringLiteral("remittRatesBatchSheet"));
    auto *inner = new QWidget(this);
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(4);
    const auto [first, last] = range(record);
    const auto number = [](std::optional<qint64> n) { return n ? QString::number(*n) : QStringLiteral("\u2014"); };
    column->addWidget(remLine(t.remListNo(), QStringLiteral("#") + QString::number(id), Qt::LeftToRight));
    column->addWidget(remLine(t.remAgent(), agentLabel(record, agents)));
    column->addWidget(remLine(t.remFromRemit(), number(first), Qt::LeftToRight));
    column->addWidget(remLine(t.remToRemit(), number(last), Qt::LeftToRight));
    column->addWidget(remLine(t.remDescription(), ratesOrDash(systemStr(record.value(QStringLiteral("description"))))));
    column->addWidget(ratesHeading(t.homeRate()));
    const QList<QVariantMap> rateLines = systemNormalizeMapList(record.value(QStringLiteral("saleRates")));
    for (const QVariantMap &line : rateLines)
        column->addWidget(remLine(rateLineLabel(line), rateLineValue(t, line), Qt::LeftToRight));
    if (rateLines.isEmpty())
        column->addWidget(ratesEmpty(t.emptyList()));
    column->addWidget(ratesHeading(t.remittances()));
    // A batch may hold many remittances: they are drawn cards, not widgets.
    auto *remittances = new ServerListModel(this);
    // The rows go into a list model owned by the sheet, and the card builder below reads them back
    // by row number. Both models share that owner, so the captured pointer lasts as long as the
    // sheet.
    remittances->showRows(systemNormalizeMapList(record.value(QStringLiteral("remittances"))));
    auto *cards = new RecordCardsModel(remittances, [remittances](int row) {
        const AppLocalizations &t = AppLocalizations::of();
        const QVariantMap r = remittances->rowAt(row);
        RecordCard card;
        const QVariant amount = systemNum(r.value(QStringLiteral("amount")));
        // An amount that cannot be read is shown as zero, not left blank.
        card.title = moneyText(amount.isValid() ? std::optional<double>(amount.toDouble()) : std::optional<double>(0.0));
        const QString symbol = systemStr(r.value(QStringLiteral("crySymbol")));
        if (!symbol.isEmpty())
            card.title += QLatin1Char(' ') + symbol;
        card.titleLeftToRight = true;
        QStringList subtitle;
        if (const auto rid = systemInt(r.value(QStringLiteral("id"))))
            subtitle << QStringLiteral("#") + QString::number(*rid);
        subtitle << remittanceDate(r);
        card.subtitle = subtitle.join(itemSeparator());
        // The cards are for reading only: a tap opens nothing.
        card.tappable = false;
        card.lines << RecordCardLine{t.homeRemitter(),
                                     systemPick(r, {QStringLiteral("remitter"), QStringLiteral("remitterName")})}
                   << RecordCardLine{t.homeBeneficiary(),
                                     systemPick(r, {QStringLiteral("beneficiary"), QStringLiteral("benefName")})};
        return card;
    }, this);
    auto *list = new RecordListArea(remittances, cards, t.emptyList());
    list->setColumnHeadings(AppLocalizations::of().homeAmount(), AppLocalizations::of().homeDate());
    list->setObjectName(QStringLiteral("batchRemittances"));
    column->addWidget(list, 1);
    // A click handler cannot wait, so the coroutine is started and left to finish on its own.
    m_delete = new CustomButton(ButtonType::redOutline, t.remDeleteBatch(), [this] { fireAndForget(deleteBatch()); });
    m_delete->setObjectName(QStringLiteral("remittDeleteBatch"));
    column->addWidget(m_delete);
    content()->addWidget(inner);
}

QPushButton *RemittRatesBatchSheet::deleteButton() const
{
    return m_delete->button();
}

// Closes the sheet only after a deletion that went through; a refusal or an error leaves it open.
QCoro::Task<void> RemittRatesBatchSheet::deleteBatch()
{
    QPointer<RemittRatesBatchSheet> self(this);
    // The lease marks m_deleting for as long as this coroutine holds it, so a second click during
    // the wait gets no lease and returns.
    auto lease = BusyLease::take(this, m_deleting);
    if (!lease)
        co_return;
    const bool deleted = m_remove && co_await m_remove(this);
    // The sheet may have been closed while the question or the request was pending, so self is
    // tested before accept().
    if (self && deleted)
        accept();
}

namespace {
// The arguments are taken by value because they must last across the wait. The refresh runs only
// after a real deletion, and an empty one is skipped.
QCoro::Task<bool> removeRatesBatch(QPointer<QObject> owner, QString path, std::function<void()> refresh)
{
    const AppLocalizations &t = AppLocalizations::of();
    const bool deleted = co_await RemittScope::confirmAndDelete(owner, t.remDeleteBatch(), t.remDeleteBatchConfirm(),
                                                                std::move(path), t.remBatchDeleted());
    if (deleted && refresh)
        refresh();
    co_return deleted;
}
} // namespace

// A failed load shows a message and opens no sheet. The task ends when the sheet has closed.
QCoro::Task<void> openRatesBatchDetailSheet(qint64 id, bool receive, std::function<void()> refresh)
{
    const AppLocalizations &t = AppLocalizations::of();
    const QString path = receive ? ApiEndpoints::remittReceiveRateById(id) : ApiEndpoints::remittRateById(id);
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    ApiResult<QVariant> result = co_await repository->get(path);
    if (result.isFailure()) {
        Utils::showSnackBar(result.error().messageOr(t.remLoadFailed()), SnackBarType::error);
        co_return;
    }
    const QVariantMap record = repository->asMap(result.value());
    const QList<LookupItem> agents = co_await RemittScope::loadAgents();
    // The path that loaded the batch is also the one deleted, so the two cannot point at different
    // sides.
    RemittRatesBatchSheet::Remove remove = [path, refresh = std::move(refresh)](QObject *owner) {
        return removeRatesBatch(owner, path, refresh);
    };
    co_await TitledSheet::run(new RemittRatesBatchSheet(t, id, record, agents, std::move(remove)));
}
