#pragma once

#include <QColor>
#include <QSortFilterProxyModel>

namespace plindo {

/// The background of a routine's name that the filter matches.
inline const QColor kMatchBackground(170, 210, 255);

/// The tree's rows whose routine names hold the filter text (in any letter case), with the
/// rows above them; the names that match are marked.
class RoutineFilter : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  explicit RoutineFilter(QObject* parent = nullptr);

  void SetText(const QString& text);
  QVariant data(const QModelIndex& index, int role) const override;
  /// Whether the routine of the row matches the filter; false while there is no filter.
  bool Matches(const QModelIndex& index) const;

 private:
  QString text_;
};

}  // namespace plindo
