#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QLabel;

// Names the user who registered the voucher on screen. Asks the server once
// per document (type code and id); shows nothing until it has a name.
class DocumentRegistrantChip : public QWidget
{
    Q_OBJECT
public:
    DocumentRegistrantChip(int regType, std::optional<qint64> documentId, QWidget *parent = nullptr);

    // The form rebuilt: asks again only when the document changed.
    void setDocument(int regType, std::optional<qint64> documentId);

    std::optional<QString> registrant() const { return m_registrant; }
    QString loadedKey() const { return m_loadedKey; }
    QLabel *chipLabel() const { return m_label; }

signals:
    void registrantChanged();

private:
    void _load();
    QCoro::Task<void> _fetch(QString key, int regType, qint64 documentId);
    void _setRegistrant(std::optional<QString> name);

    int m_regType = 0;
    std::optional<qint64> m_documentId;
    std::optional<QString> m_registrant;
    QString m_loadedKey;
    QLabel *m_label;
};
