#pragma once

#include <string>

namespace plindo {

/// A request the server answers with an error: the protocol's code and a message for the user.
struct RequestError {
  int code;
  std::string message;
};

inline constexpr int kInvalidParams = -32602;
/// The request was understood and refused.
inline constexpr int kRequestFailed = -32803;

}  // namespace plindo
