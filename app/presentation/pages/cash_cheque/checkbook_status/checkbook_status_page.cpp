#include "presentation/pages/cash_cheque/checkbook_status/checkbook_status_page.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/navigation/controller_registry.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/cash_cheque/checkbook_status/checkbook_status_controller.h"
#include "presentation/pages/cash_cheque/common/cc_action_sheet.h"
#include "presentation/pages/cash_cheque/common/cc_form_parts.h"
#include "presentation/pages/cash_cheque/common/cc_widget_slot.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/sheet_list_area.h"
#include "presentation/widgets/system_loading_body.h"
#include "presentation/widgets/system_page_scaffold.h"
#include "presentation/widgets/system_search_select.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using BookEntry = CheckbookStatusController::Entry;

QVariantMap bookEntryMap(const BookEntry &entry)
{
    return {{QStringLiteral("kind"), int(entry.kind)},
            {QStringLiteral("book"), entry.book},
            {QStringLiteral("leaf"), entry.leaf}};
}

SheetRow bookEntryRow(const QVariantMap &entry)
{
    const QVariantMap book = entry.value(QStringLiteral("book")).toMap();
    const QVariantMap leaf = entry.value(QStringLiteral("leaf")).toMap();
    SheetRow shown;
    switch (BookEntry::Kind(entry.value(QStringLiteral("kind")).toInt())) {
    case BookEntry::Kind::book:
        shown.title = systemStr(book.value(QStringLiteral("name")));
        shown.subtitle = CheckbookStatusController::bookSubtitle(book);
        if (CheckbookStatusController::isFinished(book))
            shown.trailing = AppLocalizations::of().ccBookFinished();
        shown.titleBold = true;
        shown.action = SheetRow::Action::chevron;
        break;
    case BookEntry::Kind::bookAction:
        if (const std::optional<CcSheetAction> action = CheckbookStatusController::bookAction(book))
            shown.trailing = action->label;
        shown.trailingBold = true;
        break;
    case BookEntry::Kind::leaf:
        shown.title = CheckbookStatusController::leafTitle(leaf);
        shown.subtitle = systemStr(leaf.value(QStringLiteral("accountName")));
        shown.trailing = CheckbookStatusController::leafLabel(CheckbookStatusController::leafState(leaf));
        break;
    }
    return shown;
}
} // namespace

CheckbookStatusPage::CheckbookStatusPage(QWidget *parent)
    : CheckbookStatusPage(ControllerRegistry::instance().find<CheckbookStatusController>(), parent)
{
}

CheckbookStatusPage::CheckbookStatusPage(CheckbookStatusController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("checkbookStatusPage"));
    build();
    if (m_controller) {
        connect(m_controller, &CheckbookStatusController::changed, this, &CheckbookStatusPage::render);
        RowListModel<BookEntry> *entries = m_controller->entries();
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(entries, signal, this, &CheckbookStatusPage::renderList);
        connect(entries, &QAbstractItemModel::dataChanged, this, &CheckbookStatusPage::renderList);
    }
    render();
    renderList();
}

QWidget *CheckbookStatusPage::accountSelect() const
{
    return m_accountSlot->current();
}

void CheckbookStatusPage::build()
{
    const AppLocalizations &loc = AppLocalizations::of();
    QPointer<CheckbookStatusController> c = m_controller;

    m_stack = new QStackedWidget;
    m_stack->addWidget(new SystemLoadingBody);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    m_accountSlot = new CcWidgetSlot(content);
    column->addWidget(m_accountSlot);

    m_listStack = new QStackedWidget(content);
    m_list = new SheetListArea(&bookEntryRow, loc.emptyList(), true, m_listStack);
    m_list->setObjectName(QStringLiteral("checkbookStatusList"));
    connect(m_list, &SheetListArea::rowTapped, this, [this](int row, const QVariantMap &) {
        fireAndForget(tapRow(row));
    });
    m_listStack->addWidget(m_list);
    m_searchError = new QWidget(m_listStack);
    auto *errorColumn = new QVBoxLayout(m_searchError);
    errorColumn->addStretch(1);
    m_searchErrorText = new QLabel(m_searchError);
    m_searchErrorText->setObjectName(QStringLiteral("checkbookStatusError"));
    m_searchErrorText->setAlignment(Qt::AlignCenter);
    m_searchErrorText->setWordWrap(true);
    m_searchErrorText->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::red)));
    errorColumn->addWidget(m_searchErrorText);
    auto *retry = new QPushButton(loc.retry(), m_searchError);
    retry->setObjectName(QStringLiteral("checkbookStatusRetry"));
    connect(retry, &QPushButton::clicked, this, [c] {
        if (c)
            fireAndForget(c->search());
    });
    errorColumn->addWidget(retry, 0, Qt::AlignCenter);
    errorColumn->addStretch(1);
    m_listStack->addWidget(m_searchError);
    column->addWidget(m_listStack, 1);
    m_stack->addWidget(content);

    QList<QWidget *> actions;
    if (CheckbookStatusController::canOpenBankChecks()) {
        m_bankChecks = new QToolButton(this);
        m_bankChecks->setObjectName(QStringLiteral("checkbookStatusBankChecks"));
        m_bankChecks->setIcon(AppIcons::icon(QStringLiteral("menu_book"), AppColors::white));
        m_bankChecks->setIconSize(QSize(22, 22));
        m_bankChecks->setAutoRaise(true);
        m_bankChecks->setToolTip(loc.homeBankChecksList());
        connect(m_bankChecks, &QToolButton::clicked, this, [c] {
            if (c)
                c->openBankChecks();
        });
        actions << m_bankChecks;
    }
    m_scaffold = new SystemPageScaffold(loc.homeCheckbookStatus(), m_stack, actions, [c]() -> QCoro::Task<void> {
        if (c)
            co_await c->search();
    }, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
}

void CheckbookStatusPage::render()
{
    if (!m_controller)
        return;
    CheckbookStatusController &c = *m_controller;
    m_stack->setCurrentIndex(c.loading() ? 0 : 1);
    QPointer<CheckbookStatusController> guard(&c);
    const QString key = QString::number(c.bankAccounts().size()) + QLatin1Char(':')
        + (c.bankAid() ? QString::number(*c.bankAid()) : QString());
    m_accountSlot->present(key, [&c, guard] {
        SystemSearchSelect *select =
            ccLookupSelect(AppLocalizations::of().homeBankAccount(), c.bankAid(), c.bankAccounts(),
                           [guard](std::optional<qint64> id) {
                               if (guard && id)
                                   guard->chooseBankAccount(id);
                           });
        select->setObjectName(QStringLiteral("checkbookStatusAccount"));
        return select;
    });
    const bool failed = !c.busy() && !c.errorText().isEmpty() && c.books().isEmpty();
    m_searchErrorText->setText(c.errorText());
    m_listStack->setCurrentWidget(failed ? m_searchError : static_cast<QWidget *>(m_list));
    m_list->setBusy(c.busy());
}

void CheckbookStatusPage::renderList()
{
    if (!m_controller)
        return;
    QList<QVariantMap> rows;
    for (const BookEntry &entry : m_controller->entries()->rows())
        rows << bookEntryMap(entry);
    m_list->setRows(rows);
}

QCoro::Task<void> CheckbookStatusPage::tapRow(int row)
{
    QPointer<CheckbookStatusController> c = m_controller;
    if (!c || row < 0 || row >= c->entries()->rowCount())
        co_return;
    const BookEntry entry = c->entries()->rowAt(row);
    switch (entry.kind) {
    case BookEntry::Kind::book:
        c->toggleBook(entry.book);
        break;
    case BookEntry::Kind::bookAction:
        if (const std::optional<CcSheetAction> action = CheckbookStatusController::bookAction(entry.book))
            co_await c->runBookAction(entry.book, action->id);
        break;
    case BookEntry::Kind::leaf: {
        const QString header = CheckbookStatusController::leafHeader(entry.leaf);
        const QString amount = CheckbookStatusController::leafAmount(entry.leaf);
        const QList<CcSheetAction> actions = CheckbookStatusController::leafActions(entry.leaf);
        const std::optional<QString> chosen = co_await CcActionSheet::choose(header, amount, actions);
        if (chosen && c)
            co_await c->runLeafAction(entry.book, entry.leaf, *chosen);
        break;
    }
    }
}
