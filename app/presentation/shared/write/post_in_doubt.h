#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>

struct ErrorResponse;
class SystemErrorBanner;
class QWidget;

// A post that failed without a status after it was sent (a time-out, a
// dropped connection, a gateway's 502 or 504) may have been taken by the
// server all the same. Until
// the user has looked it up, or confirmed to send it again, nothing more is
// sent. What "looking it up" reads is the owner's: the record the post
// changes, read again.
class PostInDoubt : public QObject
{
    Q_OBJECT
public:
    // What a look-up found out. shown: what the server holds is on screen
    // again (a list reloaded) for the user to judge; the doubt ends.
    enum class Found { taken, notTaken, shown, unknown };
    using LookUp = std::function<QCoro::Task<Found>()>;

    explicit PostInDoubt(QObject *parent = nullptr) : QObject(parent) {}

    // Sent, and no status came back (or a gateway gave up): a write may have been done.
    static bool leftUnanswered(const ErrorResponse &error);
    // A look-up that could not read: says why; the doubt stays.
    static Found lookUpFailed(const ErrorResponse &error);

    // Reads the record the post changes; unknown when it could not be read
    // (the look-up then says why). A plain function that returns the task,
    // not a coroutine lambda: the captures of one would not outlive this.
    void setLookUp(LookUp lookUp) { m_lookUp = std::move(lookUp); }

    bool inDoubt() const { return m_inDoubt; }
    bool lookingUp() const { return m_lookingUp; }

    // Notes a failed post; the text to show: the unknown outcome when the
    // failure leaves the post in doubt, else the server's message or fallback.
    QString noteFailure(const ErrorResponse &error, const QString &fallback);
    // The user stopped the post before its answer: whatever came of it, its
    // outcome is unknown. The text to show.
    QString noteStopped();
    // What the banner says while in doubt.
    QString why() const { return m_why; }

    // Before a post: true to send it. In doubt, asks first whether to send
    // again or look it up; looking up sends nothing.
    QCoro::Task<bool> mayPost();
    // Reads the record again: taken ends the doubt and emits taken(); not
    // taken or shown ends the doubt, so the next press posts; unknown keeps it.
    QCoro::Task<Found> lookUp();

    // A banner under the owner's fields: the unknown outcome and "Look it
    // up", shown while in doubt.
    SystemErrorBanner *makeBanner(QWidget *parent = nullptr);

signals:
    void changed();
    // The look-up found the post taken: the owner ends as after a success.
    void taken();

private:
    void setInDoubt(bool on);
    void enterDoubt(const QString &why);

    LookUp m_lookUp;
    bool m_inDoubt = false;
    bool m_lookingUp = false;
    QString m_why;
};
