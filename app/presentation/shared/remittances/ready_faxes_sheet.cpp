/*
 * Shows the agents whose remittance faxes are ready, lets the user issue a fax for one of them, or
 * hands the chosen agent back to the caller. ReadyFaxesState holds the data: the server list, the
 * selected row and the write path. ReadyFaxesSheet draws that state and forwards taps to it, and a
 * selection change makes the cards reformat. RemittChrome::readyFaxesSheet ties them together: it
 * loads the state, runs the sheet, then disposes of the state and returns the choice.
 */
#include "presentation/shared/remittances/ready_faxes_sheet.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/remittances/remittance_chrome.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/page/system_error_banner.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QCoro::Task<ListAnswer> readyFaxesFetch()
{
    const QString path = QStringLiteral("/remitt-faxs/ready");
    ApiResult<QVariant> result = co_await ServerConnection::system()->getRows(path);
    co_return ServerListModel::answerOf(std::move(result),
                                        [](QVariant value) { return systemNormalizeMapList(std::move(value)); });
}
} // namespace

ReadyFaxesState::ReadyFaxesState(QObject *parent)
    : QObject(parent)
    , m_list(new ServerListModel([] { return readyFaxesFetch(); }, QStringLiteral("Error"), this))
    , m_writes(new WritePath(this))
{
    connect(m_writes, &WritePath::changed, this, [this] { emit busyChanged(m_writes->busy()); });
}

std::optional<qint64> ReadyFaxesState::selectedAgent() const
{
    return systemInt(m_selected.value(QStringLiteral("agentAid")));
}

// Rows are matched by agentAid alone, so a row that lacks it is never marked, even just after it
// was tapped.
bool ReadyFaxesState::isSelected(const QVariantMap &row) const
{
    const QVariant aid = row.value(QStringLiteral("agentAid"));
    return aid.isValid() && !aid.isNull() && !m_selected.isEmpty() && aid == m_selected.value(QStringLiteral("agentAid"));
}

void ReadyFaxesState::select(const QVariantMap &row)
{
    m_selected = row;
    emit selectionChanged();
}

QString ReadyFaxesState::agentName(const QVariantMap &row)
{
    return systemPick(row, {QStringLiteral("agentName"), QStringLiteral("name")});
}

// The first key that holds a number wins: a row without count but with remittCount 4 gives "4".
// The test is for presence, not for a positive value, so a zero is shown as "0".
QString ReadyFaxesState::wholeNumberText(const QVariantMap &row)
{
    for (const QString &key : {QStringLiteral("count"), QStringLiteral("remittCount")}) {
        if (const auto count = systemInt(row.value(key)))
            return QString::number(*count);
    }
    return {};
}

// The selection is dropped before the load, because the row it copies may not be in the new list.
// Listeners are told at once, so no card stays marked while the answer is awaited.
QCoro::Task<void> ReadyFaxesState::reload()
{
    m_selected.clear();
    emit selectionChanged();
    co_await m_list->load();
}

QCoro::Task<void> ReadyFaxesState::issue()
{
    // Checked before the confirmation, so a tap during a running write does not even open the
    // dialog.
    if (m_writes->busy())
        co_return;
    // The sheet can close and its state be deleted while the confirmation or the request is
    // awaited. Every resume therefore tests self before any member is used.
    QPointer<ReadyFaxesState> self(this);
    const AppLocalizations &t = AppLocalizations::of();
    // Read before the dialog opens, so the fax goes to the agent selected at the tap.
    const qint64 agent = selectedAgent().value_or(0);
    const bool yes = co_await systemConfirm(t.confirm(), t.remIssueFax());
    if (!self || !yes)
        co_return;
    const QString path = QStringLiteral("/remitt-faxs/issue");
    const QVariantMap body{{QStringLiteral("agentAid"), agent}};
    WritePath::Write write;
    write.send = [path, body] { return ServerConnection::system()->post(path, body); };
    write.fallback = t.homeCreateFailed();
    // The agents ready to fax read again: an issued batch has left the list.
    write.lookUp = [this] { return WritePath::shownAfter(reload()); };
    QCoro::Task<WritePath::Outcome> request = m_writes->run(std::move(write));
    const WritePath::Outcome result = co_await std::move(request);
    // A failed outcome ends here without the success message and without the reload, so the
    // selection is left as it was.
    if (!self || WritePath::failed(result))
        co_return;
    Utils::showSnackBar(t.remIssueSuccess(), SnackBarType::success);
    fireAndForget(reload());
}

ReadyFaxesSheet::ReadyFaxesSheet(const AppLocalizations &t, ReadyFaxesState *state, QWidget *parent)
    : TitledSheet(t.remReadyFaxes(), 0.72, parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("readyFaxesSheet"));
    auto *inner = new QWidget(this);
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(8);
    ServerListModel *list = state->list();
    // The card's marked state is worked out each time a row is formatted, not stored in the model.
    // This is why selectionChanged has to be connected to reformat below; without it the mark
    // would not move on a tap.
    m_cards = new RecordCardsModel(list, [state, list](int row) {
        const QVariantMap r = list->rowAt(row);
        RecordCard card;
        card.title = ReadyFaxesState::agentName(r);
        card.subtitle = ReadyFaxesState::wholeNumberText(r);
        card.selected = state->isSelected(r);
        return card;
    }, this);
    m_listArea = new RecordListArea(list, m_cards, t.emptyList());
    m_listArea->setColumnHeadings(AppLocalizations::of().remAgent(), AppLocalizations::of().sysCount());
    // The sheet does not own the state, so its handlers go through the QPointer m_state and do
    // nothing once the state is gone.
    connect(m_listArea, &RecordListArea::rowTapped, this, [this](int row) {
        if (m_state)
            m_state->select(m_state->list()->rowAt(row));
    });
    connect(m_listArea, &RecordListArea::retryRequested, this, [this] {
        if (m_state)
            fireAndForget(m_state->reload());
    });
    connect(state, &ReadyFaxesState::selectionChanged, m_cards, &RecordCardsModel::reformat);
    column->addWidget(m_listArea, 1);
    column->addWidget(state->writes()->doubt()->makeBanner(inner));
    auto *buttons = new QHBoxLayout;
    m_issue = new CustomButton(ButtonType::greenOutline, t.remIssueFax(), [this] {
        if (m_state)
            fireAndForget(m_state->issue());
    });
    m_issue->setObjectName(QStringLiteral("readyFaxesIssue"));
    m_show = new CustomButton(ButtonType::greenFill, t.dcShow(), [this] { showAgent(); });
    m_show->setObjectName(QStringLiteral("readyFaxesShow"));
    buttons->addWidget(m_issue, 1);
    buttons->addWidget(m_show, 1);
    column->addLayout(buttons);
    content()->addWidget(inner);
}

QPushButton *ReadyFaxesSheet::issueButton() const
{
    return m_issue->button();
}

QPushButton *ReadyFaxesSheet::showButton() const
{
    return m_show->button();
}

void ReadyFaxesSheet::showAgent()
{
    if (!m_state)
        return;
    if (m_state->selected().isEmpty()) {
        Utils::showSnackBar(AppLocalizations::of().remSelectAgent(), SnackBarType::error);
        return;
    }
    // The choice must be stored before accept(), because the accepted signal makes
    // readyFaxesSheet() read chosenAgent() straight away.
    m_chosen = m_state->selectedAgent();
    accept();
}

QCoro::Task<std::optional<qint64>> RemittChrome::readyFaxesSheet(const AppLocalizations &t)
{
    auto *state = new ReadyFaxesState;
    // The first load finishes before the sheet is built, so the sheet opens on an answer and not
    // on an empty list.
    co_await state->reload();
    auto *sheet = new ReadyFaxesSheet(t, state);
    QPointer<ReadyFaxesSheet> guard(sheet);
    std::optional<qint64> chosen;
    // The choice is copied out while the sheet is still alive, so nothing has to be read from it
    // after run() returns. The captured reference stays valid because chosen lives in this
    // coroutine's frame, which is suspended meanwhile.
    QObject::connect(sheet, &QDialog::accepted, sheet, [sheet, &chosen] { chosen = sheet->chosenAgent(); });
    const int answer = co_await TitledSheet::run(sheet);
    // The state has no parent, so it is released here, ahead of the answer check, which covers
    // both the accepted and the dismissed sheet.
    state->deleteLater();
    if (answer != QDialog::Accepted)
        co_return std::nullopt;
    co_return chosen;
}
