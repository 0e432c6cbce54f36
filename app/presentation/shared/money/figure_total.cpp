/*
 * Adds up figures while counting how many were read and how many were left out, then turns that
 * state into a text and a note. The readable range test is applied twice: to each figure on its
 * way in, and to the running sum when it is shown.
 */
#include "presentation/shared/money/figure_total.h"

#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/money/money_text.h"
#include "presentation/widgets/amount_text.h"

#include <cmath>

FigureTotal FigureTotal::sent(double figure)
{
    FigureTotal total;
    total.m_value = figure;
    // Counted as read even if it is NaN, so nothingRead() stays false and beyondReach() marks the
    // total.
    total.m_read = 1;
    return total;
}

void FigureTotal::add(double figure)
{
    if (systemIsReadableFigure(figure)) {
        m_value += figure;
        ++m_read;
    } else
        ++m_leftOut;
}

FigureTotal &FigureTotal::operator+=(const FigureTotal &other)
{
    m_value += other.m_value;
    m_leftOut += other.m_leftOut;
    m_read += other.m_read;
    return *this;
}

FigureTotal &FigureTotal::operator-=(const FigureTotal &other)
{
    m_value -= other.m_value;
    // The counts grow here too: 100 with 1 left out, minus 30 with 2 left out, is 70 with 3 left
    // out.
    m_leftOut += other.m_leftOut;
    m_read += other.m_read;
    return *this;
}

bool FigureTotal::beyondReach() const
{
    return !systemIsReadableFigure(m_value);
}

FigureTotal FigureTotal::magnitude() const
{
    FigureTotal total = *this;
    total.m_value = std::abs(m_value);
    return total;
}

QString figureTotalText(const FigureTotal &total, std::optional<qint64> roundTo)
{
    const QString figure = total.nothingRead() ? unreadableFigureText() : moneyText(total.value(), roundTo);
    return total.marked() ? figure + QStringLiteral(" *") : figure;
}

QString figureTotalNote(const FigureTotal &total)
{
    // The count goes first, so a total that is both short and beyond reach only tells of the left
    // out figures.
    if (total.leftOut() > 0)
        return AppLocalizations::of().figuresLeftOut(total.leftOut());
    return total.beyondReach() ? AppLocalizations::of().totalBeyondReach() : QString();
}

QString figureTotalNote(std::initializer_list<FigureTotal> totals)
{
    for (const FigureTotal &total : totals) {
        if (QString note = figureTotalNote(total); !note.isEmpty())
            return note;
    }
    return {};
}
