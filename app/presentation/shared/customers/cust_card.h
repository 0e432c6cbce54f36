#pragma once

#include "presentation/shared/remittances/rm_card.h"

#include <QLabel>

// The record card of the customer and account-group pages: the record card
// with a footer; the subtitle (a phone, a code) reads left to right.
class CustCard : public RmCard
{
    Q_OBJECT
public:
    CustCard(const QString &title, const QString &subtitle, const QList<QWidget *> &lines,
             QWidget *trailing = nullptr, std::function<void()> onTap = {}, QWidget *footer = nullptr,
             QWidget *parent = nullptr)
        : RmCard(title, subtitle, lines, trailing, std::move(onTap), parent)
    {
        // Names follow the language's direction.
        titleLabel()->unsetLayoutDirection();
        if (subtitleLabel()) {
            subtitleLabel()->setLayoutDirection(Qt::LeftToRight);
            subtitleLabel()->setStyleSheet(subtitleLabel()->styleSheet() + QStringLiteral(" font-size: 13px;"));
        }
        setFooter(footer);
    }
};
