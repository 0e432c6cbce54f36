/*
 * Packs the separate arguments into the single value RecordCard takes, moving the tap callback;
 * trailing, callback and footer may be left out.
 */
#pragma once

#include "presentation/widgets/record_card.h"

// The record card of the customer and account-group pages.
class CustCard : public RecordCard
{
    Q_OBJECT
public:
    CustCard(const QString &title, const QString &subtitle, const QList<QWidget *> &lines,
             QWidget *trailing = nullptr, std::function<void()> onTap = {}, QWidget *footer = nullptr,
             QWidget *parent = nullptr)
        : RecordCard({title, subtitle, lines, trailing, std::move(onTap), footer}, parent)
    {
    }
};
