#include "presentation/pages/journal/journal_voucher/journal_lines_list.h"

#include "l10n/app_localizations.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/list/model_rows_column.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/plain_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

JournalLinesList::JournalLinesList(AccountLabel accountLabel, std::function<void(int)> onEdit,
                                   std::function<void(int)> onRemove, QWidget *parent)
    : QWidget(parent)
    , m_accountLabel(std::move(accountLabel))
    , m_onEdit(std::move(onEdit))
    , m_onRemove(std::move(onRemove))
    , m_model(new RowListModel<JournalLine>(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_empty = new PlainLabel(AppLocalizations::of().jvNoLines(), this);
    m_empty->setObjectName(QStringLiteral("jvNoLines"));
    m_empty->setWordWrap(true);
    m_empty->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::slate700)));
    column->addWidget(m_empty);
    m_rows = new ModelRowsColumn(
        m_model, [this](const QModelIndex &index) { return makeRow(index); },
        [this](QWidget *row, const QModelIndex &index) { fillRow(row, index); }, this);
    m_rows->setSpacing(6);
    column->addWidget(m_rows);
    setLines({}, false);
}

void JournalLinesList::setLines(const QList<JournalLine> &lines, bool accountsChanged)
{
    m_model->setRows(lines);
    if (accountsChanged) {
        for (int row = 0; row < m_model->rowCount(); ++row)
            fillRow(m_rows->rowWidget(row), m_model->index(row));
    }
    m_empty->setVisible(lines.isEmpty());
}

QWidget *JournalLinesList::makeRow(const QModelIndex &index)
{
    const AppLocalizations &loc = AppLocalizations::of();
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("jvLineCard"));
    card->setStyleSheet(QStringLiteral("#jvLineCard { border: 1px solid %1; border-radius: 8px; background: white; }")
                            .arg(AppColors::css(AppColors::outlineVariant)));
    auto *title = new PlainLabel(card);
    title->setObjectName(QStringLiteral("jvLineTitle"));
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("font-weight: 700; color: %1;").arg(AppColors::css(AppColors::darkText)));
    auto *amount = new PlainLabel(card);
    amount->setObjectName(QStringLiteral("jvLineAmount"));
    amount->setWordWrap(true);
    auto *description = new PlainLabel(card);
    description->setObjectName(QStringLiteral("jvLineDescription"));
    description->setWordWrap(true);
    description->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::slate700)));

    auto *edit = new QToolButton(card);
    edit->setObjectName(QStringLiteral("jvLineEdit"));
    edit->setIcon(AppIcons::icon(QStringLiteral("edit"), AppColors::primaryBlue));
    edit->setToolTip(loc.jvUpdateRow());
    edit->setAutoRaise(true);
    connect(edit, &QToolButton::clicked, this, [this, card] {
        const int at = m_rows->rowOf(card);
        if (at >= 0 && m_onEdit)
            m_onEdit(at);
    });
    auto *remove = new QToolButton(card);
    remove->setObjectName(QStringLiteral("jvLineRemove"));
    remove->setIcon(AppIcons::icon(QStringLiteral("delete"), AppColors::red));
    remove->setToolTip(loc.sysDelete());
    remove->setAutoRaise(true);
    connect(remove, &QToolButton::clicked, this, [this, card] {
        const int at = m_rows->rowOf(card);
        if (at >= 0 && m_onRemove)
            m_onRemove(at);
    });

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(title);
    texts->addWidget(amount);
    texts->addWidget(description);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(10, 6, 6, 6);
    row->addLayout(texts, 1);
    row->addWidget(edit, 0, Qt::AlignTop);
    row->addWidget(remove, 0, Qt::AlignTop);
    fillRow(card, index);
    return card;
}

void JournalLinesList::fillRow(QWidget *row, const QModelIndex &index) const
{
    if (!row)
        return;
    const AppLocalizations &loc = AppLocalizations::of();
    const JournalLine line = m_model->rowAt(index.row());
    row->findChild<QLabel *>(QStringLiteral("jvLineTitle"))
        ->setText(wholeNumberText(index.row() + 1) + QStringLiteral(". ")
                  + (m_accountLabel ? m_accountLabel(line.aid) : QString::number(line.aid)));
    const bool debit = line.debit > 0;
    auto *amount = row->findChild<QLabel *>(QStringLiteral("jvLineAmount"));
    amount->setText((debit ? loc.debitLabel() : loc.creditLabel()) + QStringLiteral(": ")
                    + ltrIsolate(moneyText(debit ? line.debit : line.credit)));
    amount->setStyleSheet(QStringLiteral("color: %1;").arg((debit ? dcDebitColor : dcCreditColor).name()));
    auto *description = row->findChild<QLabel *>(QStringLiteral("jvLineDescription"));
    description->setText(line.description);
    description->setVisible(!line.description.isEmpty());
}
