#pragma once

#include "presentation/pages/system/common/system_feature_controller.h"

#include <QList>
#include <QVariantMap>

#include <optional>

class ServerListModel;
class TextController;

// The firm's financial periods and the one open period's name and dates.
// This page never opens or closes a period.
class FinancialPeriodsController : public SystemFeatureController
{
    Q_OBJECT
public:
    static inline const QString kResource = QStringLiteral("fiscalYear");
    static inline const QString kMenuKey = QStringLiteral("financialPeriods");

    explicit FinancialPeriodsController(QObject *parent = nullptr);

    const QList<QVariantMap> &periods() const { return m_periods; }
    // The periods as the page lists them.
    ServerListModel *periodsModel() const { return m_periodsModel; }
    std::optional<qint64> selectedPeriodId() const { return m_selectedPeriodId; }
    TextController *nameField() const { return m_nameField; }
    QString openDate() const { return m_openDate; }
    QString closeDate() const { return m_closeDate; }
    bool formEnabled() const { return m_selectedPeriodId.has_value(); }
    std::optional<QVariantMap> currentPeriod() const;

    void setOpenDate(const QString &apiDate);
    void setCloseDate(const QString &apiDate);

    QCoro::Task<void> load() override;
    // The form from the current period again; edits are dropped.
    void resetForm();
    QCoro::Task<void> save();

private:
    QList<QVariantMap> m_periods;
    ServerListModel *m_periodsModel;
    std::optional<qint64> m_selectedPeriodId;
    TextController *m_nameField;
    QString m_openDate;
    QString m_closeDate;
};
