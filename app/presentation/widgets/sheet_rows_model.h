#pragma once

#include "presentation/widgets/list/server_list_model.h"

#include <QColor>
#include <QIdentityProxyModel>
#include <QList>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <optional>


// How one server row of a sheet list reads on screen.
struct SheetRow
{
    enum class Leading { none, file };
    enum class Action { none, chevron, remove };

    QString title;
    QString subtitle;
    QString trailing;             // a text at the end (an amount)
    QColor trailingColor;         // invalid: the dark text colour
    Leading leading = Leading::none;
    Action action = Action::none; // an icon at the very end
    bool titleBold = false;
    bool trailingBold = false;
    bool leftToRight = false;     // numbers and amounts read left to right
    bool tappable = true;
    bool actionEnabled = true;
};

// The rows of a list model (ServerListModel) as a sheet shows them, each read
// through the sheet's formatter. It follows its source's signals; a row is
// formatted again only after it changed.
class SheetRowsModel : public QIdentityProxyModel
{
    Q_OBJECT
public:
    enum Role { SubtitleRole = Qt::UserRole + 1, TrailingRole, TappableRole };
    using Formatter = std::function<SheetRow(const QVariantMap &)>;

    SheetRowsModel(ServerListModel *source, Formatter formatter, QObject *parent = nullptr);

    ServerListModel *source() const { return m_source; }
    QList<QVariantMap> rows() const;
    QVariantMap rowAt(int row) const;
    SheetRow sheetRow(int row) const;

    // A list's index: the column may be left out.
    QModelIndex index(int row, int column = 0, const QModelIndex &parent = {}) const override
    {
        return QIdentityProxyModel::index(row, column, parent);
    }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void forget(int first, int last);
    void forgetAll() { m_shown.clear(); }

    QPointer<ServerListModel> m_source;
    Formatter m_formatter;
    mutable QList<std::optional<SheetRow>> m_shown;
};
