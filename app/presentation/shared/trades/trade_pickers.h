#pragma once

#include "presentation/shared/remittances/remittance_default_rate.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/sheets/titled_sheet.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QVariantMap>

#include <optional>

class AppLocalizations;
class QPushButton;
class RecordListArea;
class TextController;

// The default rates of one currency; a tap picks a row.
class TradeDefaultRateSheet : public TitledSheet
{
    Q_OBJECT
public:
    TradeDefaultRateSheet(const AppLocalizations &loc, QList<RemittDefaultRate> rows, QWidget *parent = nullptr);

    RecordListArea *listArea() const { return m_list; }
    const std::optional<RemittDefaultRate> &picked() const { return m_picked; }

private:
    QList<RemittDefaultRate> m_rows;
    RecordListArea *m_list;
    std::optional<RemittDefaultRate> m_picked;
};

// The state of the beneficiary search: only the newest search writes its rows.
class TradeBeneficiaryPickerController : public QObject
{
    Q_OBJECT
public:
    explicit TradeBeneficiaryPickerController(std::optional<qint64> aid, QObject *parent = nullptr);

    TextController *searchText() const { return m_search; }
    // The rows found; the sheet's list shows it.
    ServerListModel *model() const { return m_list; }
    // Busy until the first answer: the sheet opens once it is in.
    bool busy() const { return m_list->loading() || m_list->state() == ServerListModel::State::idle; }
    const QList<QVariantMap> &rows() const { return m_list->rows(); }
    QString error() const { return m_list->error(); }

    // A newer search answers for this one.
    QCoro::Task<void> search() { return m_list->load(); }

signals:
    void changed();

private:
    QCoro::Task<ListAnswer> _find() const;

    std::optional<qint64> m_aid;
    TextController *m_search;
    ServerListModel *m_list;
};

// Earlier beneficiaries of trades; searching runs on submit or the button only.
class TradeBeneficiarySheet : public TitledSheet
{
    Q_OBJECT
public:
    TradeBeneficiarySheet(const AppLocalizations &loc, TradeBeneficiaryPickerController *controller,
                          QWidget *parent = nullptr);

    TradeBeneficiaryPickerController *controller() const { return m_controller; }
    RecordListArea *listArea() const { return m_list; }
    QPushButton *searchButton() const { return m_searchButton; }
    const std::optional<QVariantMap> &picked() const { return m_picked; }

private:

    TradeBeneficiaryPickerController *m_controller;
    QPushButton *m_searchButton;
    RecordListArea *m_list;
    std::optional<QVariantMap> m_picked;
};
