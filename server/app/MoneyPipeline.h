#pragma once
// The one path every money request takes, so that its steps come in the same order for every
// endpoint: the caller's session, the idempotency key, the key's stored answer (a replay gets
// it before anything is counted, and a key reused for another request is refused), the rate
// limit, and only then the endpoint's own checks and its one transaction. The transaction
// stores the whole answer with the key; the first answer and every replay are the same text.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/ApiCall.h"
#include "app/ApiError.h"
#include "app/ServiceContext.h"
#include "app/SessionAuth.h"
#include "net/wire/BaseModel.h"

namespace server {

class MoneyPipeline {
 public:
  struct Step {
    const char* kind = "";          // the store's kind of money request: "claim", "withdrawal"
    const char* limit_name = "";    // rate-limit buckets
    const RateLimit* limit = nullptr;
    std::int64_t user_id = 0;       // the account the body speaks for
    std::string fingerprint;        // what makes two requests the same request
  };
  // The endpoint's part: checks and the transaction, for the authenticated caller. It answers
  // with the stored answer text of its transaction, or a refusal that stored nothing.
  using Body = std::function<wire::BaseModel(const Account& caller)>;

  MoneyPipeline(ServiceContext& context, SessionAuth& auth) : ctx_(context), auth_(auth) {}

  wire::BaseModel Run(ApiCall& call, const Step& step, const Body& body);

  // The fingerprint of a request: the SHA-256 of the parts that make it what it is.
  static std::string Fingerprint(std::string_view parts);
  // A stored answer as the envelope it was.
  static wire::BaseModel FromStored(const std::string& text);

 private:
  ServiceContext& ctx_;
  SessionAuth& auth_;
};

}  // namespace server
