#pragma once

#include "presentation/widgets/sheets/titled_sheet.h"

#include <QCoro/QCoroTask>
#include <QVariantMap>

#include <optional>

class CustomButton;
class CustomerBanksController;
class QPushButton;
class QStackedWidget;
class RecordListArea;
class SystemSwitchTile;
class SystemTextField;

// The bank accounts stored for one account. In the managing mode it adds,
// edits, deletes them and sets the default one; in pick mode a tap on a row
// (or its "Use this bank") hands that record back.
class CustomerBanksSheet : public TitledSheet
{
    Q_OBJECT
public:
    CustomerBanksSheet(const QString &accountName, qint64 aid, bool pickMode, QWidget *parent = nullptr);

    CustomerBanksController *controller() const { return m_controller; }
    QCoro::Task<void> load();

    RecordListArea *listArea() const { return m_list; }
    QPushButton *retryButton() const;
    QPushButton *closeButton() const { return m_close; }
    QPushButton *addButton() const { return m_add; }
    QWidget *form() const { return m_form; }
    QStackedWidget *bodyStack() const { return m_body; }
    QList<SystemTextField *> formFields() const { return m_fields; }
    SystemSwitchTile *defaultSwitch() const { return m_default; }
    CustomButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    const QList<QVariantMap> &rows() const;
    const std::optional<QVariantMap> &picked() const { return m_picked; }

    // Card button ids.
    static inline const QString useButton = QStringLiteral("use");
    static inline const QString defaultButton = QStringLiteral("default");
    static inline const QString deleteButton = QStringLiteral("delete");
    static inline const QString editButton = QStringLiteral("edit");

private:
    void render();
    void pick(int row);
    QWidget *buildForm();

    CustomerBanksController *m_controller;
    bool m_pickMode;
    std::optional<QVariantMap> m_picked;
    QPushButton *m_close;
    QStackedWidget *m_body;
    RecordListArea *m_list;
    QWidget *m_form = nullptr;
    QLabel *m_formTitle = nullptr;
    QList<SystemTextField *> m_fields;
    SystemSwitchTile *m_default = nullptr;
    CustomButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_add;
};

// The chosen bank record (pick mode), else none. An account below 1 is not
// saved yet: "Save the customer first" and nothing opens.
QCoro::Task<std::optional<QVariantMap>> showCustomerBanksSheet(std::optional<QString> accountName, qint64 aid,
                                                               QWidget *context = nullptr, bool pickMode = false);
