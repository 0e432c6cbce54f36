#pragma once

#include "presentation/widgets/titled_sheet.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class QPushButton;

// One entry of a cheque's action sheet: what it does (the caller's code),
// its text and its icon's glyph name.
struct CcActionTile
{
    int id = 0;
    QString text;
    QString icon;
};

// The action sheet of one cheque or leaf: a bold header naming it, then one
// tile per entry. A tile closes the sheet with its entry; any other close
// chooses nothing.
class CcActionSheet : public TitledSheet
{
    Q_OBJECT
public:
    CcActionSheet(const QString &header, const QList<CcActionTile> &tiles, QWidget *parent = nullptr);

    const QList<QPushButton *> &tileButtons() const { return m_buttons; }
    // The tile of the entry id; nullptr when it is not offered.
    QPushButton *tileButton(int id) const;
    std::optional<int> chosen() const { return m_chosen; }

    // Opens the sheet and completes with the chosen entry, or none.
    static QCoro::Task<std::optional<int>> choose(const QString &header, QList<CcActionTile> tiles,
                                                  QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QList<CcActionTile> m_tiles;
    QList<QPushButton *> m_buttons;
    std::optional<int> m_chosen;
};
