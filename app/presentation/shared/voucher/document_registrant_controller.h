#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

// Who registered a voucher. Asks the server once per document (type code and
// id); a late answer for a document no longer shown is dropped.
class DocumentRegistrantController : public QObject
{
    Q_OBJECT
public:
    explicit DocumentRegistrantController(QObject *parent = nullptr);

    // The form rebuilt: asks again only when the document changed.
    void setDocument(int regType, std::optional<qint64> documentId);

    std::optional<QString> registrant() const { return m_registrant; }
    QString loadedKey() const { return m_loadedKey; }

signals:
    void registrantChanged();

private:
    QCoro::Task<void> fetch(QString key, int regType, qint64 documentId);
    void setRegistrant(std::optional<QString> name);

    int m_regType = 0;
    std::optional<qint64> m_documentId;
    std::optional<QString> m_registrant;
    QString m_loadedKey;
};
