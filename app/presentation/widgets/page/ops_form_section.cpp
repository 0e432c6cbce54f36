/*
 * Builds a titled card once, in the constructor: a wrapping title above the given widgets, stacked
 * in list order.
 */
#include "presentation/widgets/page/ops_form_section.h"
#include "presentation/widgets/page/card_shadow.h"
#include "presentation/widgets/plain_label.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

OpsFormSection::OpsFormSection(const QString &title, const QList<QWidget *> &children, QWidget *parent)
    : QWidget(parent)
    , m_card(new QFrame(this))
{
    setObjectName(QStringLiteral("opsFormSection"));
    auto *outer = new QVBoxLayout(this);
    // The gap lies outside the card, so it travels with the section; the form shell stacks its
    // children with no spacing of its own.
    outer->setContentsMargins(0, 0, 0, 10);
    outer->addWidget(m_card);

    m_card->setObjectName(QStringLiteral("opsFormSectionCard"));
    m_card->setProperty("kitCard", QStringLiteral("section"));
    CardShadow::attach(m_card, {.blurRadius = 8, .offset = {0, 2}, .color = QColor(0, 0, 0, 8), .cornerRadius = 14});
    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(0);
    auto *titleLabel = new PlainLabel(title, m_card);
    titleLabel->setObjectName(QStringLiteral("sectionTitle"));
    titleLabel->setProperty("kitText", QStringLiteral("sectionHeader"));
    titleLabel->setWordWrap(true);
    column->addWidget(titleLabel);
    column->addSpacing(8);
    // The card's layout makes each child a child of the card, which then deletes it. Spacing is 0,
    // so fields bring their own gaps.
    for (QWidget *child : children)
        column->addWidget(child);
}
