/*
 * Shows the users held by a branch controller as a checkable list and hands the ticked ones over
 * for assignment. The controller owns the data: its changed signal runs render(), which picks one
 * of three stacked pages and fills the list from the rows. A tick made by the user goes back
 * through toggleAssignUser(), while m_filling keeps the ticks that render() sets itself off that
 * route. Saving only starts assignSelectedUsers(); the outcome comes back as another change.
 */
#include "presentation/pages/system/branch_settings/branch_assign_sheet.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/branch_settings/branch_settings_controller.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/list/line_text_delegate.h"
#include "presentation/widgets/custom_button.h"
#include "presentation/widgets/page/system_loading_body.h"
#include "presentation/widgets/plain_label.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>

namespace {
constexpr int kAssignUserRole = Qt::UserRole + 1;

// Takes the first key that has text, then the second, then a dash, so no part of a row's label is
// left blank.
QString assignFirst(const QVariantMap &row, const char *first, const char *second)
{
    const QString text = systemStr(row.value(QLatin1String(first)));
    if (!text.isEmpty())
        return text;
    const QString other = systemStr(row.value(QLatin1String(second)));
    return other.isEmpty() ? QStringLiteral("\u2014") : other;
}
} // namespace

BranchAssignSheet::BranchAssignSheet(BranchSettingsController *controller, QWidget *parent)
    : TitledSheet(AppLocalizations::of().sysBrBranchUsers(), 0.85, parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("branchAssignSheet"));
    const AppLocalizations &loc = AppLocalizations::of();
    // The lambdas below keep this guarded pointer and test it, because the sheet may outlive the
    // controller.
    const QPointer<BranchSettingsController> c = controller;
    QFont bold = titleLabel()->font();
    bold.setBold(true);
    titleLabel()->setFont(bold);

    auto *hint = new PlainLabel(loc.sysBrAssignHint());
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::slate700)));
    content()->addWidget(hint);

    m_list = new QListWidget;
    LineTextDelegate::install(m_list);
    m_list->setObjectName(QStringLiteral("branchAssignList"));
    m_list->setWordWrap(true);
    // itemChanged also fires for text, data and flags set by code, so m_filling has to be tested
    // before a state is passed on.
    connect(m_list, &QListWidget::itemChanged, this, [this, c](QListWidgetItem *item) {
        if (m_filling || !c || !item)
            return;
        c->toggleAssignUser(item->data(kAssignUserRole).toLongLong(), item->checkState() == Qt::Checked);
    });
    auto *empty = new PlainLabel(QStringLiteral("\u2014"));
    empty->setAlignment(Qt::AlignCenter);
    m_stack = new QStackedWidget;
    // The order of adding fixes the page numbers that render(), showsLoading() and showsEmpty()
    // rely on: 0 loading, 1 empty, 2 list.
    m_stack->addWidget(new SystemLoadingBody);
    m_stack->addWidget(empty);
    m_stack->addWidget(m_list);
    content()->addWidget(m_stack, 1);

    m_save = new CustomButton(ButtonType::greenFill, loc.sysSave(), [c] {
        if (c)
            fireAndForget(c->assignSelectedUsers());
    });
    m_save->setObjectName(QStringLiteral("branchAssignSave"));
    if (c) {
        m_save->bindBusy(c.data(), &PageController::changed, [c] { return c && c->assignBusy(); });
        connect(c, &PageController::changed, this, &BranchAssignSheet::render);
    }
    content()->addWidget(m_save);
    // Rendered once by hand, since the controller may have changed before this sheet was
    // connected.
    render();
}

bool BranchAssignSheet::showsLoading() const
{
    return m_stack->currentIndex() == 0;
}

bool BranchAssignSheet::showsEmpty() const
{
    return m_stack->currentIndex() == 1;
}

void BranchAssignSheet::render()
{
    BranchSettingsController *c = m_controller;
    if (!c)
        return;
    const AppLocalizations &loc = AppLocalizations::of();
    const QList<QVariantMap> &users = c->assignUsers();
    // Loading is tested first: openAssignUsers() empties the list while it waits, and the dash
    // must not show then.
    m_stack->setCurrentIndex(c->assignLoading() ? 0 : users.isEmpty() ? 1 : 2);
    m_filling = true;
    // The rows are rebuilt only when the list is another one; a tick keeps them.
    if (m_list->count() != users.size())
        m_list->clear();
    for (int index = 0; index < users.size(); ++index) {
        const QVariantMap &row = users.at(index);
        // Items are reused by position. Past the end a new one is made, and giving it the list as
        // parent appends it, so positions go on matching the rows.
        QListWidgetItem *item = m_list->item(index);
        if (!item)
            item = new QListWidgetItem(m_list);
        const qint64 userId = systemInt(row.value(QStringLiteral("id"))).value_or(0);
        item->setData(kAssignUserRole, userId);
        item->setText(assignFirst(row, "fullName", "name") + QLatin1Char('\n') + loc.sysBrUserId()
                      + QStringLiteral(": ") + QLocale().toString(userId) + itemSeparator()
                      + assignFirst(row, "loginname", "loginName") + QLatin1Char('\n') + loc.sysBrCurrentBranch()
                      + QStringLiteral(": ") + assignFirst(row, "branchName", "branchName"));
        const bool inBranch = row.value(QStringLiteral("inThisBranch")).toBool();
        // A user already in this branch loses ItemIsEnabled: the tick shows but cannot be changed,
        // which matches the refusal in toggleAssignUser().
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable;
        if (!inBranch)
            flags |= Qt::ItemIsEnabled;
        item->setFlags(flags);
        item->setCheckState(row.value(QStringLiteral("selected")).toBool() ? Qt::Checked : Qt::Unchecked);
    }
    m_filling = false;
}
