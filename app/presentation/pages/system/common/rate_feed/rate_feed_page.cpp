/*
 * Builds the frame of a rate-source page and keeps it in step with the controller. The page makes
 * its parts with the make functions and buildRows, then hands them to assemble, which connects the
 * controller's changed signal to render. makeCountLabel and assemble must both have run before
 * renderFeed, since it writes to the label and the stack they create. A tap or a button on a row
 * leads to editRow, to the controller's removeRow or to the page's own rowButtonPressed. The
 * controller is held by QPointer, so the row and picker handlers do nothing once it has gone.
 */
#include "presentation/pages/system/common/rate_feed/rate_feed_page.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/page_frame/system_page_frame.h"
#include "presentation/pages/system/common/page_frame/system_state_stack.h"
#include "presentation/pages/system/common/rate_feed/rate_feed_controller.h"
#include "presentation/pages/system/common/rate_feed/rate_feed_edit_sheet.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/fields/system_search_select.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/page/frame_shortcuts.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/page/system_section_header.h"

#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>

RateFeedPage::RateFeedPage(RateFeedController *controller, QString resource, QWidget *parent)
    : QWidget(parent)
    , m_feed(controller)
    , m_resource(std::move(resource))
{
}

void RateFeedPage::assemble(const QString &title, QToolButton *sync, QWidget *newRow, QWidget *options,
                            QWidget *rows)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The list takes the whole width below the two cards.
    auto *top = new QWidget;
    auto *topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(12, 8, 12, 8);
    topColumn->setSpacing(8);
    topColumn->addWidget(newRow);
    topColumn->addWidget(options);
    column->addWidget(top);
    // The stretch gives all spare height to the rows; the cards above keep their own.
    column->addWidget(rows, 1);
    m_stack = new SystemStateStack(content, systemRetry(m_feed.data()));

    m_scaffold = systemPageFrame(this, title, m_stack, m_feed.data(), {sync});
    FrameShortcuts::install(content);
    keepTabOrderFromLayout(content);

    // Connected only now that the stack exists, because renderFeed writes to it. render is not
    // called here, so the page stays unrendered until the first changed or a call of its own.
    if (m_feed)
        connect(m_feed, &PageController::changed, this, [this] { render(); });
}

QToolButton *RateFeedPage::makeSyncButton(const QString &name, const QString &tooltip, std::function<void()> press)
{
    auto *sync = new QToolButton(this);
    sync->setObjectName(name);
    sync->setIcon(AppIcons::icon(QStringLiteral("sync"), AppColors::white));
    sync->setIconSize(QSize(22, 22));
    sync->setAutoRaise(true);
    sync->setToolTip(tooltip);
    // The page is the connection's context, so press is not called after the page has gone.
    connect(sync, &QToolButton::clicked, this, std::move(press));
    return sync;
}

SystemSearchSelect *RateFeedPage::makeCurrencySelect(const QString &label, const QString &name,
                                                     std::function<void(std::optional<qint64>)> pick)
{
    const QPointer<RateFeedController> c = m_feed;
    // The picker starts without ids; renderFeed supplies them. The label is asked of the
    // controller when needed, so it follows the currencies loaded last.
    auto *select = new SystemSearchSelect(
        label, QVariant(), {}, [c](const QVariant &id) { return c ? c->currencyLabel(id.toLongLong()) : QString(); },
        [pick = std::move(pick)](const std::optional<QVariant> &value) {
            // A cleared choice and an id that does not read as an integer both reach pick as none.
            pick(value ? systemInt(*value) : std::nullopt);
        });
    select->setObjectName(name);
    return select;
}

CustomButton *RateFeedPage::makeAddButton(const QString &name, std::function<void()> press)
{
    const QPointer<RateFeedController> c = m_feed;
    m_add = new CustomButton(ButtonType::greenFill, AppLocalizations::of().sysAdd(), std::move(press));
    m_add->setObjectName(name);
    OpsFormShell::fitToToolbar(m_add);
    // The tag goes on the inner button and makes Add the save action for the shortcuts that
    // assemble installs.
    FrameShortcuts::tag(m_add->button(), FrameShortcuts::Action::save);
    // The predicate carries its own QPointer and answers not busy once the controller has gone.
    if (c)
        m_add->bindBusy(c.data(), &PageController::changed, [c] { return c && c->busy(); });
    return m_add;
}

QLabel *RateFeedPage::makeCountLabel(const QString &name)
{
    m_count = new QLabel;
    m_count->setObjectName(name);
    return m_count;
}

QWidget *RateFeedPage::buildRows(const QString &name, const QString &heading,
                                 std::function<RecordCard(const QVariantMap &)> cardOf)
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<RateFeedController> c = m_feed;
    // Without a controller an empty model owned by the page takes its place, so the list can still
    // be built. Otherwise the model belongs to the controller.
    ServerListModel *rows = c ? c->rowsModel() : new ServerListModel(this);
    m_cards = new RecordCardsModel(rows, std::move(cardOf), this);
    m_rows = new RecordListArea(nullptr, m_cards, loc.sysNoRecords());
    m_rows->setObjectName(name);
    m_rows->setColumnHeadings(heading, QString());
    connect(m_rows, &RecordListArea::rowTapped, this, [this, c](int row) {
        // A tap does not depend on the edit button being shown or enabled, so the level is tested
        // here as well; only 0 opens the editor.
        if (c && PermissionGate::levelOf(m_resource, QStringLiteral("update")) == 0)
            fireAndForget(editRow(m_rows->rowAt(row)));
    });
    connect(m_rows, &RecordListArea::rowButton, this, [this, c](int row, const QString &id) {
        if (!c)
            return;
        // Taken as a copy, because the coroutines started below outlast this call and the list may
        // be reloaded while they wait.
        const QVariantMap item = m_rows->rowAt(row);
        if (id == editButton) {
            if (PermissionGate::levelOf(m_resource, QStringLiteral("update")) == 0)
                fireAndForget(editRow(item));
        } else if (id == deleteButton) {
            if (PermissionGate::levelOf(m_resource, QStringLiteral("delete")) == 0)
                fireAndForget(c->removeRow(item));
        } else {
            // Other ids arrive without any permission test, so an override has to make its own.
            rowButtonPressed(id, item);
        }
    });

    auto *box = new QVBoxLayout;
    box->setSpacing(4);
    box->addWidget(new SystemSectionHeader(heading));
    box->addWidget(m_rows, 1);
    return card(box);
}

// Empty by default, so a page with only the edit and delete buttons need not override it.
void RateFeedPage::rowButtonPressed(const QString &, const QVariantMap &)
{
}

QCoro::Task<void> RateFeedPage::editRow(QVariantMap row)
{
    const QPointer<RateFeedController> c = m_feed;
    if (!c)
        co_return;
    RateFeedEditSheet *sheet = makeEditSheet(row);
    // The sheet is read after it has closed and may be destroyed while open; the guard turns that
    // case into a dropped edit.
    const QPointer<RateFeedEditSheet> guard(sheet);
    QCoro::Task<int> running = TitledSheet::run(sheet);
    co_await std::move(running);
    if (!guard || !c)
        co_return;
    const std::optional<QVariantMap> edited = guard->edited();
    // Set only by Save, so a cancelled sheet sends nothing.
    if (!edited)
        co_return;
    // From the first wait on, only locals such as c and guard are used, so the page itself may
    // already have gone.
    QCoro::Task<void> saving = c->updateItem(*edited);
    co_await std::move(saving);
}

bool RateFeedPage::showsLoadingBody() const
{
    // Valid only after assemble, which creates the stack.
    return m_stack->showsLoading();
}

void RateFeedPage::renderFeed(std::initializer_list<SystemSearchSelect *> currencySelects)
{
    // Used without a null test, so the call must come while the controller exists, as it does when
    // changed triggers render.
    RateFeedController *c = m_feed;
    m_stack->showState(c->loading(), c->loadFailed(), c->loadError());
    QVariantList ids;
    for (qint64 id : c->currencyIds())
        ids << id;
    // Each picker gets the same list. A currency whose id does not read as an integer is missing
    // from it, so it cannot be chosen.
    for (SystemSearchSelect *select : currencySelects)
        select->setItems(ids);
    m_count->setText(labelledNumber(AppLocalizations::of().sysCount(), c->rows().size()));
}

QWidget *RateFeedPage::card(QLayout *content)
{
    auto *frame = new QFrame;
    frame->setProperty("kitCard", true);
    // The frame becomes the owner of the layout and the parent of its widgets, so callers pass a
    // layout that has no parent yet.
    frame->setLayout(content);
    content->setContentsMargins(12, 6, 12, 8);
    return frame;
}

void RateFeedPage::addEditButton(RecordCard &card, const QString &resource)
{
    const int update = PermissionGate::levelOf(resource, QStringLiteral("update"));
    // Level 2 leaves the button off the card, 0 shows it enabled, and any other level, such as 1,
    // shows it disabled.
    if (update == 2)
        return;
    RecordCardButton edit;
    // buildRows picks the action by this id and not by the button's position, so the order of the
    // buttons is free.
    edit.id = editButton;
    edit.icon = QStringLiteral("edit");
    edit.tooltip = AppLocalizations::of().sysSave();
    edit.enabled = update == 0;
    card.buttons << edit;
}

void RateFeedPage::addDeleteButton(RecordCard &card, const QString &resource)
{
    // The levels work as for editing but are read for "delete", so a card can carry either button,
    // both or neither.
    const int remove = PermissionGate::levelOf(resource, QStringLiteral("delete"));
    if (remove == 2)
        return;
    RecordCardButton del;
    del.id = deleteButton;
    del.icon = QStringLiteral("delete_outline");
    del.tooltip = AppLocalizations::of().sysDelete();
    del.tone = CardTone::negative;
    del.enabled = remove == 0;
    card.buttons << del;
}
