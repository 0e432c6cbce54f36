#pragma once

#include "presentation/widgets/record_card.h"

#include <QLabel>

// The record card of the reports; the title reads left to right (numbers,
// codes).
class PlCard : public RecordCard
{
    Q_OBJECT
public:
    PlCard(const QString &title, const QString &subtitle, const QList<QWidget *> &lines,
           QWidget *trailing = nullptr, std::function<void()> onTap = {}, QWidget *footer = nullptr,
           QWidget *parent = nullptr)
        : RecordCard({title, subtitle, lines, trailing, std::move(onTap), footer}, parent)
    {
        titleLabel()->setLayoutDirection(Qt::LeftToRight);
    }
};
