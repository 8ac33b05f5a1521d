#include <QProcess>
#include <QStringList>

#include "platform/qt/system_shell.h"

namespace plindo {

bool SystemShell::Start(const std::string& program, const std::vector<std::string>& arguments) {
  QStringList words;
  for (const std::string& argument : arguments) words << QString::fromLocal8Bit(argument);
  return QProcess::startDetached(QString::fromLocal8Bit(program), words);
}

}  // namespace plindo
