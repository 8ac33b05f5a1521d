#pragma once

#include <string>
#include <vector>

namespace plindo {

/// Result codes in the form the Windows shell gives them.
inline constexpr int kShellOk = 42;
/// The target does not exist.
inline constexpr int kShellFileNotFound = 2;
/// The shell refused for a reason of its own; stands for every failure without a code here.
inline constexpr int kShellAccessDenied = 5;
/// No program is associated with the target.
inline constexpr int kShellNoAssociation = 31;

/// Every code from 32 up means success.
inline bool ShellSucceeded(int code) { return code >= 32; }

/// The system's ways of opening documents and starting programs. Abstract so that tests can
/// answer with chosen result codes.
class Shell {
 public:
  virtual ~Shell() = default;
  /// Opens a document or URL with the program associated with it; returns a result code.
  virtual int Open(const std::string& target) = 0;
  /// The full path of the program that opens web pages, and a result code through `code`.
  virtual std::string FindBrowser(int& code) = 0;
  /// Starts `program` on `argument` and does not wait for it; a failure goes unreported.
  virtual void StartDetached(const std::string& program, const std::string& argument) = 0;
  /// Starts `program` with `arguments`, each passed as it is, and does not wait for it; false
  /// when it could not be started.
  virtual bool Start(const std::string& program, const std::vector<std::string>& arguments) = 0;
};

}  // namespace plindo
