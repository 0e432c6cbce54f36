#pragma once

#include "presentation/pages/system/common/system_feature_controller.h"
#include "presentation/shared/write/post_in_doubt.h"

#include <QList>
#include <QVariantMap>

#include <optional>

class ServerListModel;
class TextController;

// The year-end, one server request per step: close the current period, open
// the next, carry the closed period's balances into it. The steps are long
// server jobs of the session (SessionJobs): one runs at a time whichever
// page started it, and one whose answer never came (or that the user
// stopped) is looked up in the periods' flags before anything more is sent.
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
    // The step whose request runs.
    bool closing() const { return runs(Step::close); }
    bool opening() const { return runs(Step::open); }
    bool shifting() const { return runs(Step::shift); }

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
    enum class Step { close, open, shift };
    static QString stepName(Step step);
    bool runs(Step step) const { return jobs()->runningName() == stepName(step); }
    // Runs a step's request as a job; its answer, or none (shown). Its
    // success says done, with the count the answer reports under countKey.
    QCoro::Task<std::optional<QVariant>> runStep(Step step, QString path, QVariantMap body, QString running,
                                                PostInDoubt::LookUp lookUp, QString done, QString countKey = {});
    // The periods read again after a step whose answer never came: taken
    // when found says the step is done, else not taken. Shown on the page
    // open now, if any.
    static QCoro::Task<PostInDoubt::Found> lookUpPeriods(std::function<bool(const QList<QVariantMap> &)> found);
    void showPeriods(QList<QVariantMap> periods);

    // The next year after a current period named by a whole number, unless a
    // name is already typed.
    void propose();

    QList<QVariantMap> m_periods;
    ServerListModel *m_periodsModel;
    TextController *m_nameField;
    QString m_openDate;
    QString m_closeDate;
};
