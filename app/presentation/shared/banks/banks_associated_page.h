#pragma once

#include "presentation/shared/banks/banks_associated_controller.h"
#include "presentation/widgets/sheets/titled_sheet.h"

#include <QPointer>
#include <QVariantMap>

#include <optional>

class LookupSelect;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;
class RecordCardsModel;
class RecordListArea;
class SystemSwitchTile;
class SystemTextField;

// An account's bank accounts: a list tab (choose the account, highlight a
// bank, make it the default, delete it) and an edit tab (the bank's form).
// It has no route: it opens over whatever page shows the account, with a
// controller of its own that lives as long as it does.
class BanksAssociatedPage : public TitledSheet
{
    Q_OBJECT
public:
    BanksAssociatedPage(qint64 accountId, const QString &accountName, QWidget *parent = nullptr);

    BanksAssociatedController *controller() const { return m_controller; }
    // The bank made default by Confirm; none when closed another way.
    const std::optional<QVariantMap> &result() const { return m_result; }
    QToolButton *refreshButton() const { return m_refresh; }
    QStackedWidget *body() const { return m_body; }
    QTabBar *tabs() const { return m_tabs; }
    QStackedWidget *tabStack() const { return m_tabStack; }
    QProgressBar *savingBar() const { return m_savingBar; }
    LookupSelect *listAccount() const { return m_listAccount; }
    RecordListArea *listArea() const { return m_list; }
    QWidget *defaultLine() const { return m_defaultLine; }
    QLabel *defaultMark() const { return m_defaultMark; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *cancelButton() const { return m_cancel; }
    LookupSelect *editAccount() const { return m_editAccount; }
    // Bank name, account number, card number, owner, SWIFT / IBAN, branch name, branch code.
    const QList<SystemTextField *> &formFields() const { return m_fields; }
    SystemSwitchTile *defaultSwitch() const { return m_default; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *editAddButton() const { return m_editAdd; }
    QPushButton *editCancelButton() const { return m_editCancel; }

    static inline const QString editTileButton = QStringLiteral("edit");

private:
    QWidget *buildListTab();
    QWidget *buildEditTab();
    void render();

    QPointer<BanksAssociatedController> m_controller;
    std::optional<QVariantMap> m_result;
    QToolButton *m_refresh = nullptr;
    QStackedWidget *m_body = nullptr;
    QProgressBar *m_savingBar = nullptr;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_tabStack = nullptr;
    LookupSelect *m_listAccount = nullptr;
    RecordCardsModel *m_cards = nullptr;
    RecordListArea *m_list = nullptr;
    QWidget *m_defaultLine = nullptr;
    QLabel *m_defaultMark = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_cancel = nullptr;
    LookupSelect *m_editAccount = nullptr;
    QList<SystemTextField *> m_fields;
    SystemSwitchTile *m_default = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_editAdd = nullptr;
    QPushButton *m_editCancel = nullptr;
    std::optional<qint64> m_shownSelection;
    qsizetype m_shownAccounts = -1;
    int m_shownTab = -1;
};
