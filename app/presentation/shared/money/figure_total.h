#pragma once

#include <QString>

#include <initializer_list>
#include <optional>

// A total of figures the server sent. A figure that cannot be read (not
// finite, or beyond 2^53 in magnitude: systemNum gives NaN for it) is left out
// and counted, so the total still reads and shows it is short. A sum that
// itself goes beyond 2^53 is no longer whole: it shows the dash, marked. A
// total of which no figure could be read, and a difference whose term left a
// figure out, are not known at all: the dash, marked, and no side.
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
    // The other's figures taken away. Where either left a figure out, what
    // remains is not known (a false "overpaid" is worse than none).
    FigureTotal &operator-=(const FigureTotal &other);

    // The sum of the figures read.
    double value() const { return m_value; }
    // How many figures were left out.
    int leftOut() const { return m_leftOut; }
    // Whether the sum is beyond what a double holds whole.
    bool beyondReach() const;
    // Left out figures or a sum beyond reach: the total is marked.
    bool marked() const { return m_leftOut > 0 || beyondReach(); }
    // Beyond reach, or nothing of it read: it shows the dash, marked.
    bool showsDash() const { return beyondReach() || (m_leftOut > 0 && m_read == 0); }
    // 1 for a debit (above zero), -1 for a credit, 0 for none: a total that
    // shows the dash has no side and no sign colour.
    int side() const;
    // The same total without its sign, as lines that show magnitudes show it.
    FigureTotal magnitude() const;

    // Equal as shown: how many figures were read does not matter.
    bool operator==(const FigureTotal &other) const
    {
        return m_value == other.m_value && m_leftOut == other.m_leftOut && showsDash() == other.showsDash();
    }

private:
    double m_value = 0.0;
    int m_leftOut = 0;
    int m_read = 0; // figures read into it
};

// The total as shown: its figure (moneyText), marked " *" where a figure was
// left out of it; the dash, marked, where it shows the dash.
QString figureTotalText(const FigureTotal &total, std::optional<qint64> roundTo = std::nullopt);
// What the mark says, for the total's tool tip; empty when it is not marked.
QString figureTotalNote(const FigureTotal &total);
// The same for totals shown together (one chip, one card): the first note.
QString figureTotalNote(std::initializer_list<FigureTotal> totals);
