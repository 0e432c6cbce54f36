/*
 * Declares a page widget that displays a controller's state and passes input back to it. The
 * controller is held weakly and may be null or go away, whereas the widget pointers are filled
 * during construction and belong to the Qt parent tree. The last three fields remember what was
 * drawn, so that a render can skip unchanged parts.
 */
#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class CustomButton;
class OperationalCurrenciesController;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTreeWidget;
class RecordCardsModel;
class RecordListArea;
class SystemPageScaffold;
class SystemStateStack;

// The branch's operational currencies: the actions in a toolbar, the
// catalogue by type above, the branch's currencies as a table below.
class OperationalCurrenciesPage : public QWidget
{
    Q_OBJECT
public:
    // Set as the id of a card's edit button and compared again when a card button is pressed.
    static inline const QString editButton = QStringLiteral("edit");

    explicit OperationalCurrenciesPage(OperationalCurrenciesController *controller, QWidget *parent = nullptr);

    OperationalCurrenciesController *controller() const { return m_controller; }
    bool showsLoadingBody() const;
    QTreeWidget *catalogTree() const { return m_catalog; }
    RecordListArea *itemsList() const { return m_items; }
    QLineEdit *catalogSymbolFilter() const { return m_catalogSymbol; }
    QLineEdit *catalogNameFilter() const { return m_catalogName; }
    QLineEdit *itemSymbolFilter() const { return m_itemSymbol; }
    QLineEdit *itemNameFilter() const { return m_itemName; }
    CustomButton *addButton() const { return m_add; }
    QPushButton *newCurrencyButton() const { return m_newCurrency; }
    QPushButton *editCatalogButton() const { return m_editCatalog; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *refreshButton() const { return m_refresh; }

    // Opens the edit sheet of a branch row; its Save sends the change.
    QCoro::Task<void> editItem(QVariantMap row);

private:
    QWidget *buildActions();
    QWidget *buildCatalog();
    QWidget *buildItems();
    QLineEdit *filterField(const QString &placeholder, const QString &objectName, bool leftToRight);
    void render();
    void renderCatalog();
    void rebuildCatalog();
    void markSelectedCatalog();

    // Not owned; it turns null when the controller is destroyed, so users test it first.
    QPointer<OperationalCurrenciesController> m_controller;
    SystemPageScaffold *m_scaffold = nullptr;
    SystemStateStack *m_stack = nullptr;
    QSplitter *m_split = nullptr;
    QTreeWidget *m_catalog = nullptr;
    RecordListArea *m_items = nullptr;
    RecordCardsModel *m_cards = nullptr;
    QLineEdit *m_catalogSymbol = nullptr;
    QLineEdit *m_catalogName = nullptr;
    QLineEdit *m_itemSymbol = nullptr;
    QLineEdit *m_itemName = nullptr;
    CustomButton *m_add = nullptr;
    QPushButton *m_newCurrency = nullptr;
    QPushButton *m_editCatalog = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_refresh = nullptr;
    // Key of the catalogue state last drawn or queued; an equal key means no rebuild.
    QString m_catalogShown;
    // True while a rebuild is queued, so that a second one is not added.
    bool m_catalogRebuild = false;
    // Selected id the cards were last formatted for.
    std::optional<qint64> m_selectedShown;
};
