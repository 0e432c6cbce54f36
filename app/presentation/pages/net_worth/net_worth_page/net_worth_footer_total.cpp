/*
 * Shows one total as a framed row, with a label that takes the free width and an amount at its
 * end. The constructor settles the label and the emphasis for good; no amount is written until
 * setAmount is called. Both overloads end in the FigureTotal one, which replaces text, tool tip
 * and colour together.
 */
#include "presentation/pages/net_worth/net_worth_page/net_worth_footer_total.h"

#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>

NetWorthFooterTotal::NetWorthFooterTotal(const QString &label, bool emphasised, QWidget *parent)
    : QFrame(parent)
    , m_emphasised(emphasised)
{
    setObjectName(QStringLiteral("nwFooterTotal"));
    const QColor blue = AppColors::color(AppColors::accentBlue);
    // Red 10, green 20, blue 30 at 0.35 come out as rgba(10,20,30,0.35). A plain %4 marker formats
    // in the C locale, so the decimal sign stays a point whatever the user's locale.
    const auto rgba = [](const QColor &c, double a) {
        return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(a);
    };
    setStyleSheet(QStringLiteral("QFrame#nwFooterTotal { background: %1; border: 1px solid %2; border-radius: 12px; }"
                                 "QFrame#nwFooterTotal QLabel { background: transparent; border: none; }")
                      .arg(emphasised ? rgba(blue, 0.10) : QStringLiteral("#F0F9FE"),
                           emphasised ? rgba(blue, 0.35) : QStringLiteral("#DFF2FC")));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    m_label = new PlainLabel(label, this);
    m_label->setObjectName(QStringLiteral("nwFooterLabel"));
    m_label->setWordWrap(true);
    // The theme's blue is too pale for text; its darker primary reads on the tint.
    m_label->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; font-weight: 800;")
                               .arg(emphasised ? AppColors::css(AppColors::primaryBlue)
                                               : AppColors::css(AppColors::darkText)));
    row->addWidget(m_label, 1);
    m_amount = new PlainLabel(this);
    m_amount->setObjectName(QStringLiteral("nwFooterAmount"));
    m_amount->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(m_amount, 0, Qt::AlignVCenter);
}

void NetWorthFooterTotal::setAmount(double amount)
{
    // A plain number becomes a total with a single addend, so the formatting lives in one overload
    // only.
    FigureTotal total;
    total += amount;
    setAmount(total);
}

void NetWorthFooterTotal::setAmount(const FigureTotal &total)
{
    const double amount = total.value();
    m_amount->setText(ltrIsolate(figureTotalText(total)));
    m_amount->setToolTip(figureTotalNote(total));
    // Rebuilt on each call because the colour follows the value; the size, 16 or 14 pixels,
    // depends only on the emphasis fixed at construction.
    m_amount->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: 900;")
                                .arg(plAmountColor(amount).name())
                                .arg(m_emphasised ? 16 : 14));
}
