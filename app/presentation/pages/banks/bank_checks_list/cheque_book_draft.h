#pragma once

#include <QObject>
#include <QString>

#include <optional>

class TextController;

// What a cheque-book sheet holds while it is open: the book's id (none for a
// new book), its bank account, first number, page count and opening date.
// Made anew for each opening; the rows of the list are never touched.
class ChequeBookDraft : public QObject
{
    Q_OBJECT
public:
    explicit ChequeBookDraft(QObject *parent = nullptr);

    std::optional<qint64> id;
    std::optional<qint64> bankAid;
    // A server date; only a new book sends it.
    QString openDate;

    TextController *startFrom() const { return m_startFrom; }
    TextController *pageCount() const { return m_pageCount; }

    bool isNew() const { return !id.has_value(); }

    void setBankAid(std::optional<qint64> aid);

    // The trimmed text as a whole number; none when it does not read.
    static std::optional<qint64> readCount(const TextController *field);

signals:
    void changed();

private:
    TextController *m_startFrom;
    TextController *m_pageCount;
};
