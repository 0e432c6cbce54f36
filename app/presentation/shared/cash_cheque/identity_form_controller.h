#pragma once

#include "presentation/shared/write/write_path.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantMap>

#include <optional>

class AppLocalizations;
class TextController;

// The state of the new payer/receiver form: five texts, the id type (1,
// national card, at first), a busy flag and an error text.
class IdentityFormController : public QObject
{
    Q_OBJECT
public:
    explicit IdentityFormController(const AppLocalizations &loc, QObject *parent = nullptr);

    TextController *fullName() const { return m_fullName; }
    TextController *idCode() const { return m_idCode; }
    TextController *nationality() const { return m_nationality; }
    TextController *tel() const { return m_tel; }
    TextController *address() const { return m_address; }
    int idType() const { return m_idType; }
    void setIdType(int type);
    bool busy() const { return m_writes->busy(); }
    WritePath *writes() const { return m_writes; }
    QString error() const { return m_error; }

    // The created identity (the values sent, overwritten by the server's
    // answer), or none when nothing was created. One save at a time.
    QCoro::Task<std::optional<QVariantMap>> save();

    // The id types of the form, 0 to 8, with their labels.
    static QList<QPair<int, QString>> idTypes(const AppLocalizations &loc);
    static QString idTypeLabel(const AppLocalizations &loc, int type);

signals:
    void changed();
    // A create whose answer never came was found on the server: the form
    // ends with it as after a save.
    void found(const QVariantMap &identity);

private:
    // The identities named as the typed one, read after a create whose
    // answer never came: taken when one has its name and id code.
    QCoro::Task<PostInDoubt::Found> lookUp(QVariantMap body);

    const AppLocalizations &m_loc;
    TextController *m_fullName;
    TextController *m_idCode;
    TextController *m_nationality;
    TextController *m_tel;
    TextController *m_address;
    int m_idType = 1;
    WritePath *m_writes;
    std::optional<QVariantMap> m_found;
    QString m_error;
};
