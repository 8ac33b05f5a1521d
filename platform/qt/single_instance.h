#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace plindo {

/// Keeps a user from running the program twice. The first instance listens on a per-user
/// local socket; a later one asks it, through that socket, to bring a window to the front.
class SingleInstance : public QObject {
  Q_OBJECT

 public:
  /// The socket of the current user.
  SingleInstance();
  /// A socket of the given name instead, for tests.
  explicit SingleInstance(QString server_name) : server_name_(std::move(server_name)) {}

  /// True when no other instance runs; this one then answers later starts. False when one
  /// does: it has been asked to bring the window titled `title` to the front.
  bool Claim(const QString& title);

 signals:
  /// A later start asked for the window with this title.
  void RaiseRequested(const QString& title);

 private:
  bool AskRunningInstance(const QString& title) const;
  void Listen();
  void ReadRequest();

  QString server_name_;
  QLocalServer server_;
};

}  // namespace plindo
