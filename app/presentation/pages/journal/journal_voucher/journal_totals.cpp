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
    m_balanced = balanced;
    const QColor none = AppColors::color(AppColors::slate700);
    // A total that shows the dash is on no side: it has no side's colour.
    const auto showTotal = [&none](QLabel *label, const FigureTotal &total, const QColor &side) {
        label->setText(ltrIsolate(figureTotalText(total)));
        label->setToolTip(figureTotalNote(total));
        label->setStyleSheet(colored(total.showsDash() ? none : side));
    };
    showTotal(m_debit, totalDebit, dcDebitColor);
    showTotal(m_credit, totalCredit, dcCreditColor);
    // Where either side left a figure out, the balance is not known: the
    // dash, marked, on no side ("0 * Credit" would be false).
    FigureTotal difference = totalDebit;
    difference -= totalCredit;
    QString text;
    QColor color = balanced ? dcCreditColor : dcDebitColor;
    if (balanced) {
        text = loc.jvBalanceZero();
    } else if (difference.side() == 0) {
        text = ltrIsolate(figureTotalText(difference));
        color = none;
    } else {
        text = ltrIsolate(figureTotalText(difference.magnitude())) + QStringLiteral(" ")
            + (difference.side() > 0 ? loc.debitLabel() : loc.creditLabel());
    }
    m_balance->setToolTip(figureTotalNote(difference));
    m_balance->setText(text);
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
