#pragma once

#include "presentation/pages/system/common/system_feature_controller.h"

#include <QList>
#include <QVariantMap>

#include <optional>

class ServerListModel;
class TextController;

// The year-end, one server request per step: close the current period, open
// the next, carry the closed period's balances into it. Each step has a flag
// of its own and ignores presses while its request runs.
class NewFiscalYearController : public SystemFeatureController
{
    Q_OBJECT
public:
    static inline const QString kResource = QStringLiteral("fiscalYear");
    static inline const QString kMenuKey = QStringLiteral("newFiscalYear");

    explicit NewFiscalYearController(QObject *parent = nullptr);

    const QList<QVariantMap> &periods() const { return m_periods; }
    ServerListModel *periodsModel() const { return m_periodsModel; }
    TextController *nameField() const { return m_nameField; }
    QString openDate() const { return m_openDate; }
    QString closeDate() const { return m_closeDate; }
    bool closing() const { return m_closing; }
    bool opening() const { return m_opening; }
    bool shifting() const { return m_shifting; }

    std::optional<QVariantMap> currentPeriod() const;
    // The current period's name; "—" without one.
    QString currentPeriodName() const;
    std::optional<QVariantMap> lastClosedPeriod() const;

    void setOpenDate(const QString &apiDate);
    void setCloseDate(const QString &apiDate);

    QCoro::Task<void> load() override;
    QCoro::Task<void> closePeriod();
    QCoro::Task<void> openPeriod();
    QCoro::Task<void> shiftBalances();

    // The count an answer reports under key: a map's, or the first map's of a list.
    static std::optional<QString> countIn(const QVariant &answer, const QString &key);

private:
    // The next year after a current period named by a whole number, unless a
    // name is already typed.
    void propose();

    QList<QVariantMap> m_periods;
    ServerListModel *m_periodsModel;
    TextController *m_nameField;
    QString m_openDate;
    QString m_closeDate;
    bool m_closing = false;
    bool m_opening = false;
    bool m_shifting = false;
};
