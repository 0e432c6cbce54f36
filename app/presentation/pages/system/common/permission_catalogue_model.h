#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

// One category of the permission catalogue: its rows in answer order.
struct PermissionCategory
{
    qint64 id = 0;
    QString name;
    QList<QVariantMap> rows;

    bool operator==(const PermissionCategory &) const = default;
};

// The permission catalogue of a user or a group, as a tree: the categories
// (search applied) at the top, the rows with a whole-number id under them,
// each with its tick box. Each row carries "checked" (the box) and the state
// it is compared with: "fromGroup" for a user, "granted" for a group. A tick
// in a view is only asked for (tickRequested); the owner decides.
class PermissionCatalogueModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum class Base { user, group };
    enum Role {
        CategoryIdRole = Qt::UserRole + 1,
        PermissionIdRole,
        // Checked differs from the base state.
        DiffersRole,
    };
    // Columns of a category row on the group page.
    static constexpr int kCheckAllColumn = 1;
    static constexpr int kUncheckAllColumn = 2;

    explicit PermissionCatalogueModel(Base base, QObject *parent = nullptr);

    // The rows of an answer (its "permissions", else the answer itself) by
    // "categoryId" in first-seen order, each category named by its first row.
    // addState adds the page's state keys to each copied row.
    static QList<PermissionCategory> group(const QVariant &answer,
                                           const std::function<void(QVariantMap &)> &addState);
    // A row's id as a whole number; none when it is not one.
    static std::optional<qint64> permissionId(const QVariantMap &row);
    static QString label(const QVariantMap &row);
    // Categories with a row whose "name" holds the trimmed, lower-cased text,
    // each with only those rows; all of them for an empty text.
    static QList<PermissionCategory> filtered(const QList<PermissionCategory> &categories, const QString &search);

    Base base() const { return m_base; }
    const QList<PermissionCategory> &categories() const { return m_categories; }
    void setCategories(QList<PermissionCategory> categories);
    QList<PermissionCategory> filteredCategories() const { return filtered(m_categories, m_search); }
    QString search() const { return m_search; }
    void setSearch(const QString &text);
    // Nothing matches the search (or nothing loaded).
    bool shownEmpty() const { return m_shown.isEmpty(); }

    // Every row of that id, in every category.
    void setChecked(qint64 permissionId, bool ticked);
    void setAllChecked(bool ticked);
    // Every row of the categories of that id, the ones the search hides too.
    void setCategoryChecked(qint64 categoryId, bool ticked);
    int checkedCount() const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The shown row of that permission in the shown category at position
    // categoryRow; invalid when not shown.
    QModelIndex indexOf(int categoryRow, qint64 permissionId) const;

signals:
    // A view's tick box was changed.
    void tickRequested(qint64 permissionId, bool ticked);
    // A category row's "Check all" or "Uncheck all" was activated.
    void categoryTickRequested(qint64 categoryId, bool ticked);

private:
    struct Shown
    {
        int category = 0;
        QList<int> rows;
    };
    void rebuildShown();
    void refreshChecks();
    const QVariantMap *rowAt(const QModelIndex &index) const;
    bool baseState(const QVariantMap &row) const;

    Base m_base;
    QList<PermissionCategory> m_categories;
    QString m_search;
    QList<Shown> m_shown;
};
