/*
 * Feeds a picker over remittance data, with the kind deciding how the rows are fetched. search()
 * loads the list model, which calls _find(); that builds the request from the text fields, switch
 * and scope as they are at that moment, and turns the answer into rows. State changes of the list
 * are passed on as changed(), so a view needs to watch only this object. The static functions turn
 * a row into a card or a text and use no controller state.
 */
#include "presentation/shared/remittances/remitt_picker_controller.h"

#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/fields/text_controller.h"


namespace {
// The first non-blank of the keys; "" when none.
QString pickerFirstText(const QVariantMap &row, const QStringList &keys)
{
    for (const QString &key : keys) {
        const QString text = systemStr(row.value(key));
        if (!text.isEmpty())
            return text;
    }
    return {};
}
} // namespace

RemittPickerController::RemittPickerController(Kind kind, QString path, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
    , m_path(std::move(path))
    , m_search(new TextController(this))
    , m_remitter(new TextController(this))
    , m_beneficiary(new TextController(this))
    , m_list(new ServerListModel([this] { return _find(); }, QStringLiteral("Error"), this))
{
    connect(m_list, &ServerListModel::stateChanged, this, &RemittPickerController::changed);
}

// Setting the same value again emits nothing, which keeps a switch bound to changed() from
// looping. No search starts here; the flag takes effect at the next one.
void RemittPickerController::setSearchAll(bool on)
{
    if (m_searchAll == on)
        return;
    m_searchAll = on;
    emit changed();
}

// Emits nothing and loads nothing: the scope is only read when historyBody() builds the next
// request.
void RemittPickerController::setScope(QString key, QVariant value)
{
    m_scopeKey = std::move(key);
    m_scopeValue = std::move(value);
}

QVariantMap RemittPickerController::identityQuery() const
{
    // Asks for the first page alone, with a limit of 80 rows; narrowing further is left to the
    // search text, which is sent only when not blank.
    QVariantMap query{{QStringLiteral("page"), 1}, {QStringLiteral("limit"), 80}};
    const QString q = m_search->text().trimmed();
    if (!q.isEmpty())
        query.insert(QStringLiteral("q"), q);
    return query;
}

QVariantMap RemittPickerController::historyBody() const
{
    QVariantMap body{{QStringLiteral("brid"), ServerConnection::brid()}};
    const QString remitter = m_remitter->text().trimmed();
    if (!remitter.isEmpty())
        body.insert(QStringLiteral("remitter"), remitter);
    const QString beneficiary = m_beneficiary->text().trimmed();
    if (!beneficiary.isEmpty())
        body.insert(QStringLiteral("beneficiary"), beneficiary);
    body.insert(QStringLiteral("searchAll"), m_searchAll);
    // The scope applies only while searchAll is off. With a scope of key k and value 7, the body
    // carries k = 7 when it is off and no k when it is on. It is inserted last, so a scope key
    // equal to an earlier one would replace that value.
    if (!m_searchAll && !m_scopeKey.isEmpty() && m_scopeValue.isValid() && !m_scopeValue.isNull())
        body.insert(m_scopeKey, m_scopeValue);
    return body;
}

// Accepts a bare list or one wrapped in an object. For {"rows": [a, b]} the first attempt finds no
// rows, the wrapper key is then looked up, and a and b are returned.
QList<QVariantMap> RemittPickerController::identityRows(const QVariant &body)
{
    QList<QVariantMap> rows = systemNormalizeMapList(body);
    if (!rows.isEmpty())
        return rows;
    const QVariantMap map = ServerConnection::system()->asMap(body);
    const QVariant inner =
        systemFirstPresent(map, {QStringLiteral("items"), QStringLiteral("rows"), QStringLiteral("data")});
    return systemNormalizeMapList(inner.isValid() ? inner : body);
}

QCoro::Task<ListAnswer> RemittPickerController::_find() const
{
    // Read before the wait: the controller may be gone when the answer comes.
    const Kind kind = m_kind;
    // The local shared_ptr keeps the repository alive across the wait, even if the connection
    // switches to another one.
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    // A history search posts its filters as a body, an identity search sends them as a query, and
    // any other kind fetches the path without filters.
    QCoro::Task<ApiResult<QVariant>> request = m_kind == Kind::history ? repository->postRows(m_path, historyBody())
                                               : m_kind == Kind::identity ? repository->getList(m_path, identityQuery())
                                                                          : repository->getRows(m_path);
    ApiResult<QVariant> result = co_await std::move(request);
    // Tests the copy taken above and calls only static functions from here on, since this may no
    // longer be valid.
    if (kind == Kind::identity)
        co_return ServerListModel::answerOf(std::move(result), &RemittPickerController::identityRows);
    co_return ServerListModel::answerOf(std::move(result),
                                        [](QVariant body) { return systemNormalizeMapList(std::move(body)); });
}

QCoro::Task<void> RemittPickerController::search()
{
    // A newer search answers for this one.
    return m_list->load();
}

RecordCard RemittPickerController::identityRow(const QVariantMap &row)
{
    RecordCard shown;
    shown.title = systemPick(row, {QStringLiteral("fullName"), QStringLiteral("name"), QStringLiteral("fname")});
    shown.subtitle = systemPick(row, {QStringLiteral("idCode"), QStringLiteral("tel")});
    shown.titleLeftToRight = true;
    shown.subtitleLeftToRight = true;
    return shown;
}

RecordCard RemittPickerController::historyRow(const QVariantMap &row)
{
    RecordCard shown;
    shown.title = systemPick(
        row, {QStringLiteral("beneficiary"), QStringLiteral("benefName"), QStringLiteral("accountHolder")});
    QStringList parts;
    // Empty parts are left out before joining, so a row with a remitter and an account number but
    // no bank shows two parts with one separator between them.
    for (const QString &part :
         {systemStr(row.value(QStringLiteral("remitter"))),
          pickerFirstText(row, {QStringLiteral("bank"), QStringLiteral("benefBankName"), QStringLiteral("beneficiaryBank")}),
          pickerFirstText(row, {QStringLiteral("accountNumber"), QStringLiteral("benefBankAcNo"),
                                QStringLiteral("beneficiaryBanknum")})}) {
        if (!part.isEmpty())
            parts << part;
    }
    shown.subtitle = parts.join(itemSeparator());
    shown.titleLeftToRight = true;
    shown.subtitleLeftToRight = true;
    return shown;
}

// The description is preferred and the id is the last resort, so a row with name "A" and id 5
// gives "A". An empty result means that none of the four keys had text.
QString RemittPickerController::namedValue(const QVariantMap &row)
{
    return pickerFirstText(row, {QStringLiteral("description"), QStringLiteral("name"), QStringLiteral("label"),
                                 QStringLiteral("id")});
}

// The dash is for display only; code that needs to know whether a value exists should use
// namedValue(), which stays empty.
QString RemittPickerController::namedLabel(const QVariantMap &row)
{
    const QString value = namedValue(row);
    return value.isEmpty() ? QStringLiteral("\u2014") : value;
}
