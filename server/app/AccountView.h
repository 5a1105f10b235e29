#pragma once
// The account as the game sees it: the login answer and the `user_info` of money answers.

#include <cstdint>
#include <optional>
#include <string>

#include "net/wire/CommLoginResponse.h"
#include "storage/StorageTypes.h"

namespace server {

class AccountView {
 public:
  // `sessionToken` is the caller's own token: the game keeps the latest account answer as
  // its login state, so every account answer carries the token back to keep that state whole.
  static wire::CommLoginResponse Of(const Account& account, std::int64_t today, bool created,
                                    const std::optional<std::string>& sessionToken);
};

}  // namespace server
