#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QWidget;
class SystemSearchSelect;

// A select over lookup items that shows each item's label, offers no clear
// row and hands back the chosen id.
SystemSearchSelect *ccLookupSelect(const QString &label, std::optional<qint64> value,
                                   const QList<LookupItem> &items,
                                   std::function<void(std::optional<qint64>)> onChanged);

// The red line of a form: the error under the form, or the small locked notice.
QLabel *ccRedLine(const QString &objectName, bool small, QWidget *parent = nullptr);

// "<label> *" for a required field.
QString ccRequired(const QString &label);

// Fields one under the other, as one group of a form's columns; text buttons
// stand at the start of their line.
QWidget *ccFieldGroup(const QList<QWidget *> &fields);
