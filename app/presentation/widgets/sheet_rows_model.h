#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QVariantMap>

#include <functional>

// How one server row of a sheet list reads on screen.
struct SheetRow
{
    enum class Leading { none, file };
    enum class Action { none, chevron, remove };

    QString title;
    QString subtitle;
    QString trailing;             // a text at the end (an amount)
    Leading leading = Leading::none;
    Action action = Action::none; // an icon at the very end
    bool titleBold = false;
    bool trailingBold = false;
    bool leftToRight = false;     // numbers and amounts read left to right
    bool tappable = true;
    bool actionEnabled = true;
};

// The rows of a sheet list as the server sent them, each shown through the
// sheet's formatter.
class SheetRowsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { SubtitleRole = Qt::UserRole + 1, TrailingRole, TappableRole };
    using Formatter = std::function<SheetRow(const QVariantMap &)>;

    explicit SheetRowsModel(Formatter formatter, QObject *parent = nullptr);

    void setRows(const QList<QVariantMap> &rows);
    const QList<QVariantMap> &rows() const { return m_rows; }
    QVariantMap rowAt(int row) const { return m_rows.value(row); }
    SheetRow sheetRow(int row) const { return m_shown.value(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    Formatter m_formatter;
    QList<QVariantMap> m_rows;
    QList<SheetRow> m_shown;
};
