#pragma once

#include "core/async/latest_answer.h"
#include "presentation/shared/remittances/remittance_default_rate.h"
#include "presentation/widgets/titled_sheet.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QVariantMap>

#include <optional>

class AppLocalizations;
class QPushButton;
class SheetListArea;
class TextController;

// The default rates of one currency; a tap picks a row.
class TradeDefaultRateSheet : public TitledSheet
{
    Q_OBJECT
public:
    TradeDefaultRateSheet(const AppLocalizations &loc, QList<RemittDefaultRate> rows, QWidget *parent = nullptr);

    SheetListArea *listArea() const { return m_list; }
    const std::optional<RemittDefaultRate> &picked() const { return m_picked; }

private:
    QList<RemittDefaultRate> m_rows;
    SheetListArea *m_list;
    std::optional<RemittDefaultRate> m_picked;
};

// The state of the beneficiary search: only the newest search writes its rows.
class TradeBeneficiaryPickerController : public QObject
{
    Q_OBJECT
public:
    explicit TradeBeneficiaryPickerController(std::optional<qint64> aid, QObject *parent = nullptr);

    TextController *searchText() const { return m_search; }
    bool busy() const { return m_busy; }
    const QList<QVariantMap> &rows() const { return m_rows; }
    QString error() const { return m_error; }

    QCoro::Task<void> search();

signals:
    void changed();

private:
    std::optional<qint64> m_aid;
    TextController *m_search;
    bool m_busy = true;
    QList<QVariantMap> m_rows;
    QString m_error;
    LatestAnswer m_latest;
};

// Earlier beneficiaries of trades; searching runs on submit or the button only.
class TradeBeneficiarySheet : public TitledSheet
{
    Q_OBJECT
public:
    TradeBeneficiarySheet(const AppLocalizations &loc, TradeBeneficiaryPickerController *controller,
                          QWidget *parent = nullptr);

    TradeBeneficiaryPickerController *controller() const { return m_controller; }
    SheetListArea *listArea() const { return m_list; }
    QPushButton *searchButton() const { return m_searchButton; }
    const std::optional<QVariantMap> &picked() const { return m_picked; }

private:
    void render();

    TradeBeneficiaryPickerController *m_controller;
    QPushButton *m_searchButton;
    SheetListArea *m_list;
    std::optional<QVariantMap> m_picked;
};
