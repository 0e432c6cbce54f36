#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

// The colour a part of a record card speaks in; the delegate maps it onto
// the theme.
enum class CardTone { neutral, positive, negative, warning, info, muted };

// One "label  value" line of a card.
struct RecordCardLine
{
    QString label;
    QString value;
    bool leftToRight = false; // numbers, codes and dates read left to right
    CardTone tone = CardTone::neutral;
    // The table's column for this line and the cell's text, where the label
    // or value alone would not do: a label that names the row's currency
    // would open a column per currency. Empty: the label, the value.
    QString column = {};
    QString cell = {};
    // A table column that reads whole however narrow the window (a date, a
    // description that names the record): the others give way first.
    bool whole = false;
    // A description in a colour of its own (a buy's or a sell's): it still
    // gives way first, as a plain one does.
    bool yields = false;
};

// A small pill under the title: a status, a currency with its amount.
struct RecordCardChip
{
    QString text;
    CardTone tone = CardTone::info;
    QString icon;  // an icon service name, or none
    QImage image;  // a picture (a flag) drawn before the text; wins over icon
    bool leftToRight = false;
};

// A button drawn on the card; a press reports its id.
struct RecordCardButton
{
    QString id;
    QString text;
    QString icon;
    bool enabled = true;
    CardTone tone = CardTone::info;
    // Shown on hover; it also names an icon-only button in the buttons menu.
    QString tooltip;
};

// How one row of a register reads on screen: a card, or the header of a
// group of cards. A sheet's list draws the same value as a compact row
// (RecordCardDelegate::Look::row): the title over the subtitle, the amount at
// the end, an optional icon before the text and one after it.
struct RecordCard
{
    enum class Kind { card, header };
    enum class EndIcon { none, chevron, remove };

    Kind kind = Kind::card;
    QString title;
    QString subtitle;
    QString amount; // at the end of the title line, read left to right
    CardTone amountTone = CardTone::neutral;
    // What the amount is where it is not the record's amount (a net, a
    // profit): a card shows it under the figure, and a table heads the
    // amount column with it when its rows agree.
    QString amountLabel;
    // What a marked amount's " *" says: its tool tip.
    QString amountNote;
    QList<RecordCardChip> chips;
    QList<RecordCardLine> lines;
    QList<RecordCardButton> buttons;
    bool selected = false;
    // A tint behind the card or table row (a colour mark); invalid: none.
    QColor background;
    // A frame of this tone (a cancelled record); it wins over the selection's.
    std::optional<CardTone> frameTone;
    bool tappable = true;
    bool collapsed = false; // headers: the group's cards are hidden
    bool titleLeftToRight = false;
    // A small dot of this tone before a card's title (a kind at a glance).
    std::optional<CardTone> titleDot;

    // Read by the row look only.
    QString leadingIcon;               // an icon service name before the text
    EndIcon endIcon = EndIcon::none;   // a remove icon reports its press
    bool endIconEnabled = true;
    QColor amountColor;                // invalid: the dark text colour
    bool titleBold = false;
    // The title is a name the table keeps whole (a user's), the other
    // columns giving way first.
    bool titleWhole = false;
    bool amountBold = false;
    bool subtitleLeftToRight = false;
};
