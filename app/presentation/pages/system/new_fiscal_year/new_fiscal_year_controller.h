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
// server jobs on the page's write path: one runs at a time, and one whose
// answer never came is looked up in the periods' flags before anything more
// is sent.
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
    enum class Step { none, close, open, shift };
    bool runs(Step step) const { return m_step == step && busy(); }
    // Runs a step's request on the write path; its answer, or none (shown).
    QCoro::Task<std::optional<QVariant>> runStep(Step step, QString path, QVariantMap body, QString running,
                                                PostInDoubt::LookUp lookUp);
    // The periods read again after a step whose answer never came: taken
    // when found says the step is done, else not taken.
    QCoro::Task<PostInDoubt::Found> lookUpPeriods(std::function<bool(const QList<QVariantMap> &)> found);
    void showPeriods(QList<QVariantMap> periods);

    // The next year after a current period named by a whole number, unless a
    // name is already typed.
    void propose();

    QList<QVariantMap> m_periods;
    ServerListModel *m_periodsModel;
    TextController *m_nameField;
    QString m_openDate;
    QString m_closeDate;
    Step m_step = Step::none;
};
