/*
 * Shows a selection as chips and lets a sheet propose a new one. setValue stores items and ids and
 * rebuilds the chips; openPicker gives both to an AccountUsersPickerSheet and passes the confirmed
 * ids to m_onChanged. The field does not take over the confirmed ids itself: m_selected and the
 * chips stay as they were until the owner calls setValue again.
 */
#include "presentation/pages/accounts/common/account_users_multi_select.h"

#include "core/error_hooks.h"
#include "presentation/pages/accounts/common/account_users_picker_sheet.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/fields/system_field_style.h"
#include "presentation/widgets/fields/system_picker_box.h"
#include "presentation/widgets/page/flow_layout.h"
#include "presentation/widgets/plain_label.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>


AccountUsersMultiSelect::AccountUsersMultiSelect(const QString &label, OnChanged onChanged, bool required,
                                                 QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("accountUsersMultiSelect"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_caption = SystemFieldStyle::makeLabel(label, required, this);
    column->addWidget(m_caption);
    m_box = new SystemPickerBox(QString(), QStringLiteral("arrow_drop_down"), true, this);
    m_box->setAccessibleName(label);
    // The chips stand in the box in the value's place.
    m_chips = new QWidget(m_box);
    m_chips->setObjectName(QStringLiteral("multiSelectChips"));
    new FlowLayout(6, 6, m_chips);
    // Index 0 puts the chips first in the row, and stretch 1 gives them a share of its free width.
    if (auto *row = qobject_cast<QBoxLayout *>(m_box->layout()))
        row->insertWidget(0, m_chips, 1);
    column->addWidget(m_box);
    // A signal handler cannot wait for a coroutine, so the task is started and left to finish by
    // itself.
    connect(m_box, &SystemPickerBox::activated, this, [this] { fireAndForget(openPicker()); });
    setValue({}, {});
}

void AccountUsersMultiSelect::setValue(const QList<AccountBoxUser> &items, const QList<qint64> &selectedIds)
{
    m_items = items;
    m_selected = selectedIds;
    QLayout *flow = m_chips->layout();
    // takeAt gives up the layout item without deleting its widget, so both are deleted here; a
    // chip left behind would remain a child of m_chips.
    while (QLayoutItem *item = flow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QString chipStyle = QStringLiteral("font-size: 12px; color: %1; background: %2; border-radius: 8px;"
                                             " padding: 2px 8px;")
                                  .arg(AppColors::css(AppColors::darkText), AppColors::css(AppColors::paleBlue));
    // Walking the items, not the ids, fixes the chip order: items 1, 2, 3 with ids 3, 1, 9 give
    // chips for 1 and 3, while 9 stays in m_selected.
    for (const AccountBoxUser &item : std::as_const(m_items)) {
        if (!m_selected.contains(item.id))
            continue;
        auto *chip = new PlainLabel(item.name, m_chips);
        chip->setObjectName(QStringLiteral("multiSelectChip"));
        chip->setStyleSheet(chipStyle);
        flow->addWidget(chip);
    }
    const bool none = flow->count() == 0;
    // Chips and value label take turns in the box, so exactly one of them is set visible.
    m_chips->setVisible(!none);
    m_box->valueLabel()->setVisible(none);
}

QStringList AccountUsersMultiSelect::chipTexts() const
{
    QStringList texts;
    QLayout *flow = m_chips->layout();
    for (int i = 0; i < flow->count(); ++i) {
        if (auto *chip = qobject_cast<QLabel *>(flow->itemAt(i)->widget()))
            texts << chip->text();
    }
    return texts;
}

QCoro::Task<void> AccountUsersMultiSelect::openPicker()
{
    // One picker at a time.
    if (m_picker && m_picker->isVisible())
        co_return;
    auto *sheet = new AccountUsersPickerSheet(m_label, m_items, m_selected, window());
    // Held by a QPointer, so the check at the top reads null once the sheet is destroyed.
    m_picker = sheet;
    // Handed over as OK closes the sheet.
    connect(sheet, &QDialog::accepted, this, [this, sheet] {
        if (m_onChanged)
            m_onChanged(sheet->chosenIds());
    });
    QCoro::Task<int> running = TitledSheet::run(sheet);
    // The result is not needed, as the accepted handler has already passed on the ids. No member
    // is read after this wait; code added below it would have to allow for the field being
    // destroyed meanwhile.
    co_await std::move(running);
}
