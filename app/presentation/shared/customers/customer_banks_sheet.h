#pragma once

#include "presentation/widgets/sheets/titled_sheet.h"

#include <QCoro/QCoroTask>
#include <QVariantMap>

#include <optional>

class CustomerBanksController;
class QPushButton;
class RecordListArea;

// The bank accounts stored for one account. In pick mode a tap on a row hands
// that record back; the list is all this sheet offers so far.
class CustomerBanksSheet : public TitledSheet
{
    Q_OBJECT
public:
    CustomerBanksSheet(const QString &accountName, qint64 aid, bool pickMode, QWidget *parent = nullptr);

    CustomerBanksController *controller() const { return m_controller; }
    QCoro::Task<void> load();

    RecordListArea *listArea() const { return m_list; }
    QPushButton *retryButton() const { return m_retry; }
    const QList<QVariantMap> &rows() const;
    const std::optional<QVariantMap> &picked() const { return m_picked; }

private:
    void render();

    CustomerBanksController *m_controller;
    bool m_pickMode;
    std::optional<QVariantMap> m_picked;
    RecordListArea *m_list;
    QPushButton *m_retry;
};

// The chosen bank record (pick mode), else none. An account below 1 is not
// saved yet: "Save the customer first" and nothing opens.
QCoro::Task<std::optional<QVariantMap>> showCustomerBanksSheet(std::optional<QString> accountName, qint64 aid,
                                                               QWidget *context = nullptr, bool pickMode = false);
