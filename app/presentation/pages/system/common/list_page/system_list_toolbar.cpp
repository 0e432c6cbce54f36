/*
 * Lays out a list's header row: title, count chip, then the actions pushed to the far end by a
 * stretch. The chip has no text until setCount is first called.
 */
#include "presentation/pages/system/common/list_page/system_list_toolbar.h"

#include "l10n/app_localizations.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/page/system_section_header.h"

#include <QBoxLayout>
#include <QLabel>

SystemListToolbar::SystemListToolbar(const QString &name, const QString &title, const QList<QWidget *> &actions,
                                     QWidget *parent)
    : QWidget(parent)
    , m_count(new QLabel)
{
    // The name is a prefix: "users" gives "usersToolbar" here and "usersCount" for the chip.
    setObjectName(name + QStringLiteral("Toolbar"));
    m_count->setObjectName(name + QStringLiteral("Count"));
    m_count->setProperty("kitChip", true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    row->addWidget(new SystemSectionHeader(title));
    row->addWidget(m_count);
    row->addStretch(1);
    // Adding an action to the layout makes the toolbar its parent, and so its owner.
    for (QWidget *action : actions)
        row->addWidget(action);
}

void SystemListToolbar::setCount(qsizetype count)
{
    m_count->setText(labelledNumber(AppLocalizations::of().sysCount(), count));
}
