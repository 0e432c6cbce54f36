#pragma once

#include "presentation/shared/banks/banks_account_balance_rail_controller.h"
#include "presentation/widgets/list/row_list_model.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class ActivityIndicator;
class ElidedLabel;
class ModelRowsColumn;
class QFrame;
class QLabel;
class QToolButton;
class SystemSwitchTile;

// How a form places the balance card.
struct BanksAccountBalanceRailOptions
{
    // The heading; "Account balance" when none.
    std::optional<QString> title;
    bool showStatement = true;
    bool collapsible = false;
    // Read only when collapsible.
    bool initiallyExpanded = false;
    // The account's name under the title; off where the picker beside shows it.
    bool showAccountName = true;
};

// The balance of the account chosen in a form, in every currency, right under
// its picker. Draws nothing at all while no account (an id below 1) is set,
// nor for an account the form does not name (no name given).
// The lines are models; their views redraw only the lines that changed.
class BanksAccountBalanceRail : public QWidget
{
    Q_OBJECT
public:
    explicit BanksAccountBalanceRail(BanksAccountBalanceRailOptions options = {}, QWidget *parent = nullptr);

    // Loads again when aId or reloadKey differ from the last call; a new name
    // alone only redraws. Without a name it shows no account. The name is
    // never sent to the server.
    void setAccount(std::optional<qint64> aId, std::optional<QString> accountName = std::nullopt,
                    int reloadKey = 0);

    BanksAccountBalanceRailController *controller() const { return m_controller; }

    // The user's actions, as the buttons run them.
    void refresh();
    QCoro::Task<void> shareOrDownload();
    void openStatement();

    // The capture area rendered at three image pixels per logical pixel.
    QByteArray capturePng() const;

    // What tests and owners read back.
    QWidget *header() const { return m_header; }
    QLabel *accountNameLabel() const { return m_accountName; }
    QWidget *captureArea() const { return m_capture; }
    QToolButton *shareButton() const { return m_shareButton; }
    QToolButton *refreshButton() const { return m_refreshButton; }
    QToolButton *statementButton() const { return m_statementButton; }
    SystemSwitchTile *hideZeroSwitch() const { return m_hideZeroTile; }
    SystemSwitchTile *baseSwitch() const { return m_baseTile; }
    QString headerTotalText() const;
    // What the header total's mark says; empty when it is not marked.
    QString headerTotalNote() const;
    QString headerSideText() const;
    QString headerBaseSymbolText() const;
    QString errorText() const;
    bool showsEmptyText() const;
    // The figures of the drawn lines that are drawn narrower than their text.
    QStringList cutFigures() const;
    // The drawn rows, the total last when shown.
    QList<BalanceRowData> drawnRows() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    void renderRows();
    // The account's name in its label's width: whole, or on two lines, then cut.
    void fitAccountName();

    BanksAccountBalanceRailOptions m_options;
    BanksAccountBalanceRailController *m_controller;

    QFrame *m_card;
    QWidget *m_header;
    QLabel *m_title;
    QLabel *m_accountName;
    ActivityIndicator *m_spinner;
    QLabel *m_total;
    QLabel *m_side;
    ElidedLabel *m_baseSymbol;
    QToolButton *m_shareButton;
    QToolButton *m_refreshButton;
    QLabel *m_expandIcon;
    QToolButton *m_statementButton;
    QFrame *m_headerDivider;

    QWidget *m_body;
    SystemSwitchTile *m_hideZeroTile;
    SystemSwitchTile *m_baseTile;
    QLabel *m_baseTileLabel = nullptr;
    QLabel *m_error;
    QWidget *m_capture;
    QLabel *m_captureName;
    QLabel *m_captureTime;
    RowListModel<BalanceRowData> *m_lineModel;
    RowListModel<BalanceRowData> *m_totalModel;
    ModelRowsColumn *m_lines;
    QLabel *m_empty;
    QFrame *m_totalDivider;
    ModelRowsColumn *m_totalLine;
};
