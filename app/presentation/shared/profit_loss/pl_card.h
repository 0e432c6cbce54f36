/*
 * Builds a record card with a 13 px subtitle and hands its optional footer to the base card.
 */
#pragma once

#include "presentation/shared/remittances/rm_card.h"

#include <QLabel>

// The record card of the reports: the record card with a footer.
class PlCard : public RmCard
{
    Q_OBJECT
public:
    PlCard(const QString &title, const QString &subtitle, const QList<QWidget *> &lines,
           QWidget *trailing = nullptr, std::function<void()> onTap = {}, QWidget *footer = nullptr,
           QWidget *parent = nullptr)
        : RmCard(title, subtitle, lines, trailing, std::move(onTap), parent)
    {
        // A card may have no subtitle label. The size is appended, so the declarations the base
        // card set stay in place.
        if (subtitleLabel())
            subtitleLabel()->setStyleSheet(subtitleLabel()->styleSheet() + QStringLiteral(" font-size: 13px;"));
        setFooter(footer);
    }
};
