#pragma once

#include "presentation/pages/trading/deal_alert/deal_alert_page_controller.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class DealAlertPageController;

class ActivityIndicator;
class CustomTextField;
class QItemSelectionModel;
class QPushButton;
class QStackedWidget;
class RecordCardsModel;
class RecordListArea;

// The trade desk: quick buttons for new trades, a search once the first page
// is in, and the deals as cards, further pages loaded as the list nears its end.
// From the table's width the deals are rows: Enter or a double click opens a
// deal's voucher, and its Share, Refresh and View voucher stand beside the search.
class DealAlertPage : public QWidget
{
    Q_OBJECT
public:
    explicit DealAlertPage(DealAlertPageController *controller, QWidget *parent = nullptr);

    DealAlertPageController *controller() const { return m_controller; }

    // For tests: the parts of the screen.
    QWidget *quickNewBar() const { return m_quickBar; }
    QList<QPushButton *> quickNewButtons() const { return m_quickButtons; }
    QWidget *searchPanel() const { return m_searchPanel; }
    CustomTextField *searchField() const { return m_searchField; }
    QPushButton *searchButton() const { return m_searchButton; }
    // Beside the search while the deals are a table: the deal the keyboard is on.
    QWidget *dealActions() const { return m_dealActions; }
    RecordListArea *listArea() const { return m_listArea; }
    bool showsPlaceholders() const;
    ActivityIndicator *moreIndicator() const { return m_moreIndicator; }

    // A menu level of the quick button's key other than 0 refuses it.
    static bool _canSee(const QString &key);
    static void _openCreate(const QString &route, const QString &key);
    // Opens the deal's voucher in the form of its type.
    static void _openDeal(const DealsData &deal);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    // Asks for the next page while the cards do not fill the list: scrolling
    // alone would never reach the rest.
    void fillView();
    QWidget *buildQuickBar();
    void onCardButton(int row, const QString &id);
    // The table's row the keyboard is on; -1 when none or the deals are cards.
    int currentTableRow() const;
    void renderDealActions();

    QPointer<DealAlertPageController> m_controller;
    QWidget *m_quickBar = nullptr;
    QList<QPushButton *> m_quickButtons;
    QWidget *m_searchPanel = nullptr;
    CustomTextField *m_searchField = nullptr;
    QPushButton *m_searchButton = nullptr;
    QWidget *m_dealActions = nullptr;
    QPushButton *m_shareButton = nullptr;
    QPushButton *m_refreshButton = nullptr;
    QPushButton *m_viewButton = nullptr;
    QPointer<QItemSelectionModel> m_followedSelection;
    QStackedWidget *m_listStack = nullptr;
    QWidget *m_placeholders = nullptr;
    RecordCardsModel *m_cards = nullptr;
    RecordListArea *m_listArea = nullptr;
    ActivityIndicator *m_moreIndicator = nullptr;
    bool m_searchFocused = false;
};
