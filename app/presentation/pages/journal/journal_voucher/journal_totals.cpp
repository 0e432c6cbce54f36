#include "presentation/pages/journal/journal_voucher/journal_totals.h"

#include "l10n/app_localizations.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/money/figure_total.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

namespace {
QString colored(const QColor &color)
{
    return QStringLiteral("font-weight: 700; color: %1;").arg(color.name());
}
} // namespace

JournalTotals::JournalTotals(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("jvTotals"));
    setFocusPolicy(Qt::NoFocus);
    const AppLocalizations &loc = AppLocalizations::of();
    // One line under the rows, each figure beside its caption; the line
    // follows the reading direction.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    const auto caption = [this](const QString &text) {
        auto *label = new PlainLabel(text, this);
        label->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::slate700)));
        return label;
    };
    const auto value = [this](const QString &name) {
        auto *label = new PlainLabel(this);
        label->setObjectName(name);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    m_debit = value(QStringLiteral("jvTotalDebit"));
    m_credit = value(QStringLiteral("jvTotalCredit"));
    m_balance = value(QStringLiteral("jvBalance"));
    m_debit->setStyleSheet(colored(dcDebitColor));
    m_credit->setStyleSheet(colored(dcCreditColor));
    const QList<std::pair<QString, QLabel *>> pairs{
        {loc.jvTotalDebit(), m_debit}, {loc.jvTotalCredit(), m_credit}, {loc.ftsBalanceSection(), m_balance}};
    for (const auto &[text, figure] : pairs) {
        if (figure != m_debit)
            row->addSpacing(16);
        row->addWidget(caption(text));
        row->addWidget(figure);
    }
    row->addStretch(1);
    setTotals(FigureTotal(), FigureTotal(), true);
}

void JournalTotals::setTotals(const FigureTotal &totalDebit, const FigureTotal &totalCredit, bool balanced)
{
    const AppLocalizations &loc = AppLocalizations::of();
    const bool restyle = balanced != m_balanced || styleSheet().isEmpty();
    m_balanced = balanced;
    m_debit->setText(ltrIsolate(figureTotalText(totalDebit)));
    m_debit->setToolTip(figureTotalNote(totalDebit));
    m_credit->setText(ltrIsolate(figureTotalText(totalCredit)));
    m_credit->setToolTip(figureTotalNote(totalCredit));
    // The difference of what was read; marked when either side left a figure out.
    const double difference = totalDebit.value() - totalCredit.value();
    const bool marked = totalDebit.marked() || totalCredit.marked();
    const QString mark = marked ? QStringLiteral(" *") : QString();
    QString text;
    if (balanced)
        text = loc.jvBalanceZero();
    else if (difference > 0)
        text = ltrIsolate(moneyText(difference) + mark) + QStringLiteral(" ") + loc.debitLabel();
    else
        text = ltrIsolate(moneyText(std::abs(difference)) + mark) + QStringLiteral(" ") + loc.creditLabel();
    m_balance->setToolTip(totalDebit.marked() ? figureTotalNote(totalDebit) : figureTotalNote(totalCredit));
    m_balance->setText(text);
    if (!restyle)
        return;
    const QColor color = balanced ? dcCreditColor : dcDebitColor;
    m_balance->setStyleSheet(colored(color));
    // The box takes the balance's colour, faintly enough that the figures keep
    // their contrast on the read-only surface too.
    QColor tint = color;
    tint.setAlphaF(0.04);
    setStyleSheet(QStringLiteral("#jvTotals { border-radius: 8px; background: rgba(%1, %2, %3, %4); }")
                      .arg(tint.red())
                      .arg(tint.green())
                      .arg(tint.blue())
                      .arg(tint.alphaF(), 0, 'f', 2));
}
