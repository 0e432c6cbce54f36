#pragma once

#include <functional>

class QObject;
class QWidget;
class RecordListArea;

// A press on a row, on its card or on its table line, selects it: select gets
// the row's index in the list's rows.
void selectRowOnPress(RecordListArea *list, QObject *context, std::function<void(int)> select);

// The list within the page's side margins.
QWidget *systemListHolder(QWidget *list);
