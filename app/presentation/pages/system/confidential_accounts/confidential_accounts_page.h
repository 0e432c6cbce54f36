/*
 * Declares a page widget that draws from a controller it does not own and hands out its inner
 * widgets through plain getters. The private build methods each return one section of the page,
 * while render() and renderEditor() take no arguments, so what they show has to come from the
 * controller and the fields here. The last two fields hold state between calls.
 */
#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class ConfidentialAccountsController;
class CustomButton;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class RecordCardsModel;
class RecordListArea;
class SystemListToolbar;
class SystemPageScaffold;
class SystemSearchSelect;
class SystemStateStack;

// The confidential accounts: the count in a toolbar, the add section (or the
// permitted-users editor of one account) below it, the accounts as a table
// (cards in a narrow window).
class ConfidentialAccountsPage : public QWidget
{
    Q_OBJECT
public:
    // An inline static gives the whole program one shared string per key, whichever sources
    // include this header.
    static inline const QString usersButton = QStringLiteral("users");
    static inline const QString deleteButton = QStringLiteral("delete");

    explicit ConfidentialAccountsPage(ConfidentialAccountsController *controller, QWidget *parent = nullptr);

    ConfidentialAccountsController *controller() const { return m_controller; }
    bool showsLoadingBody() const;
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    RecordListArea *rowsList() const { return m_rows; }
    SystemSearchSelect *accountSelect() const { return m_account; }
    CustomButton *addButton() const { return m_add; }
    QWidget *addSection() const { return m_addSection; }
    QWidget *editor() const { return m_editor; }
    QLabel *editorTitle() const { return m_editorTitle; }
    QLineEdit *userSearch() const { return m_search; }
    QListWidget *userList() const { return m_userList; }
    CustomButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    // No label field backs this getter in the class, unlike its neighbours.
    QLabel *countLabel() const;
    // The selected row's two actions, as its card's icons do them.
    QPushButton *usersToolButton() const { return m_usersAction; }
    QPushButton *deleteToolButton() const { return m_deleteAction; }

private:
    QWidget *buildToolbar();
    QWidget *buildAddSection();
    QWidget *buildEditor();
    QWidget *buildList();
    void render();
    void renderEditor();

    // Turns null by itself when the controller is destroyed, so controller() can return null and
    // callers that may outlive it must check.
    QPointer<ConfidentialAccountsController> m_controller;
    SystemPageScaffold *m_scaffold = nullptr;
    SystemStateStack *m_stack = nullptr;
    RecordListArea *m_rows = nullptr;
    RecordCardsModel *m_cards = nullptr;
    QWidget *m_addSection = nullptr;
    SystemSearchSelect *m_account = nullptr;
    CustomButton *m_add = nullptr;
    QWidget *m_editor = nullptr;
    QLabel *m_editorTitle = nullptr;
    QLineEdit *m_search = nullptr;
    QListWidget *m_userList = nullptr;
    QLabel *m_noUsers = nullptr;
    CustomButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    SystemListToolbar *m_toolbar = nullptr;
    QPushButton *m_usersAction = nullptr;
    QPushButton *m_deleteAction = nullptr;
    QString m_usersShown;
    // An empty value means no id at all, which stays distinct from an id of 0.
    std::optional<qint64> m_selectedShown;
};
