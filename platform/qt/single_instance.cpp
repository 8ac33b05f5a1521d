#include "platform/qt/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>

namespace plindo {
namespace {

constexpr int kConnectWaitMs = 1000;

/// One name per user: the socket folder may be shared by every user of the machine.
QString UserServerName() {
  const QByteArray home = QDir::homePath().toUtf8();
  const QByteArray digest = QCryptographicHash::hash(home, QCryptographicHash::Sha1).toHex();
  return QStringLiteral("Tolvar-Plindo-") + QString::fromLatin1(digest.left(16));
}

}  // namespace

SingleInstance::SingleInstance() : server_name_(UserServerName()) {}

bool SingleInstance::Claim(const QString& title) {
  if (AskRunningInstance(title)) return false;
  Listen();
  return true;
}

bool SingleInstance::AskRunningInstance(const QString& title) const {
  QLocalSocket socket;
  socket.connectToServer(server_name_);
  if (!socket.waitForConnected(kConnectWaitMs)) return false;
  socket.write(title.toUtf8() + '\n');
  socket.waitForBytesWritten(kConnectWaitMs);
  socket.disconnectFromServer();
  return true;
}

void SingleInstance::Listen() {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::ReadRequest);
  // Nobody answered, so a socket left behind by an instance that crashed is stale. Should
  // listening still fail, this instance runs all the same, only unable to answer later ones.
  if (!server_.listen(server_name_)) {
    QLocalServer::removeServer(server_name_);
    server_.listen(server_name_);
  }
}

void SingleInstance::ReadRequest() {
  QLocalSocket* socket = server_.nextPendingConnection();
  if (socket == nullptr) return;
  connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  auto read_line = [this, socket] {
    if (socket->canReadLine()) emit RaiseRequested(QString::fromUtf8(socket->readLine().trimmed()));
  };
  connect(socket, &QLocalSocket::readyRead, this, read_line);
  read_line();
}

}  // namespace plindo
