#include "ui/routine_filter.h"

#include <QFont>

#include "ui/hierarchy_model.h"

namespace plindo {

RoutineFilter::RoutineFilter(QObject* parent) : QSortFilterProxyModel(parent) {
  setRecursiveFilteringEnabled(true);
  setFilterCaseSensitivity(Qt::CaseInsensitive);
  setFilterKeyColumn(kNameColumn);
  setFilterRole(kRoutineRole);
}

void RoutineFilter::SetText(const QString& text) {
  text_ = text;
  setFilterFixedString(text);
}

bool RoutineFilter::Matches(const QModelIndex& index) const {
  return !text_.isEmpty() && index.siblingAtColumn(kNameColumn)
                                 .data(kRoutineRole)
                                 .toString()
                                 .contains(text_, Qt::CaseInsensitive);
}

QVariant RoutineFilter::data(const QModelIndex& index, int role) const {
  if (index.column() == kNameColumn && role == Qt::BackgroundRole && Matches(index)) {
    return kMatchBackground;
  }
  if (index.column() == kNameColumn && role == Qt::ForegroundRole && Matches(index)) {
    return QColor(Qt::black);
  }
  return QSortFilterProxyModel::data(index, role);
}

}  // namespace plindo
