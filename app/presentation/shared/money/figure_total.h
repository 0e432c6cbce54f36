#pragma once

#include <QString>

#include <initializer_list>
#include <optional>

// A total of figures the server sent. A figure that cannot be read (not
// finite, or beyond 2^53 in magnitude: systemNum gives NaN for it) is left out
// and counted, so the total still reads and shows it is short. A sum that
// itself goes beyond 2^53 is no longer whole, and one of nothing but left out
// figures has no figure to show: each shows the dash, marked.
class FigureTotal
{
public:
    FigureTotal() = default;
    // A total the server sent itself: its figure as it came; one that cannot
    // be read shows the dash, marked, as a sum beyond reach does.
    static FigureTotal sent(double figure);

    void add(double figure);
    FigureTotal &operator+=(double figure)
    {
        add(figure);
        return *this;
    }
    FigureTotal &operator+=(const FigureTotal &other);
    // The other's figures taken away; what it left out, this leaves out too.
    FigureTotal &operator-=(const FigureTotal &other);

    // The sum of the figures read.
    double value() const { return m_value; }
    // How many figures were left out.
    int leftOut() const { return m_leftOut; }
    // Whether the sum is beyond what a double holds whole.
    bool beyondReach() const;
    // Figures were left out and none was read: there is no sum to show.
    bool nothingRead() const { return m_leftOut > 0 && m_read == 0; }
    // Left out figures or a sum beyond reach: the total is marked.
    bool marked() const { return m_leftOut > 0 || beyondReach(); }
    // The same total without its sign, as lines that show magnitudes show it.
    FigureTotal magnitude() const;

    // The same sum with as many figures left out.
    bool operator==(const FigureTotal &other) const
    {
        return m_value == other.m_value && m_leftOut == other.m_leftOut;
    }

private:
    double m_value = 0.0;
    int m_leftOut = 0;
    // How many figures were read into the sum.
    int m_read = 0;
};

// The total as shown: its figure (moneyText), marked " *" where a figure was
// left out of it; the dash, marked, for a sum beyond reach.
QString figureTotalText(const FigureTotal &total, std::optional<qint64> roundTo = std::nullopt);
// What the mark says, for the total's tool tip; empty when it is not marked.
QString figureTotalNote(const FigureTotal &total);
// The same for totals shown together (one chip, one card): the first note.
QString figureTotalNote(std::initializer_list<FigureTotal> totals);
