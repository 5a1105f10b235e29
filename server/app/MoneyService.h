#pragma once
// Cash: reward claims judged against the catalogue, advert reports, withdrawals and their
// history. Claims and withdrawals go through the MoneyPipeline.
// The store holds the balance; every grant and debit is one transaction there, keyed by the
// request's idempotency key so that a replay gets the first answer and no second effect.

#include "app/ApiCall.h"
#include "app/ConfigService.h"
#include "app/MoneyPipeline.h"
#include "app/ServiceContext.h"
#include "app/SessionAuth.h"
#include "net/wire/BaseModel.h"
#include "net/wire/CheckAdRequest.h"
#include "net/wire/ServerRewardRequest.h"
#include "net/wire/WithDrawListRequest.h"
#include "net/wire/WithDrawRequest.h"

namespace server {

class MoneyService {
 public:
  MoneyService(ServiceContext& context, SessionAuth& auth, ConfigService& config);

  wire::BaseModel ServerReward(ApiCall& call, const wire::ServerRewardRequest& request);
  wire::BaseModel CheckAd(ApiCall& call, const wire::CheckAdRequest& request);
  // wd_type 1: a tier of the "withdraw" payload, debited from the balance;
  // wd_type 5: a check-in tier the streak has reached, paid once, outside the balance.
  wire::BaseModel Withdraw(ApiCall& call, const wire::WithDrawRequest& request);
  wire::BaseModel WithdrawList(ApiCall& call, const wire::WithDrawListRequest& request);

 private:
  // The endpoints' parts after the pipeline's common steps.
  wire::BaseModel Claim(ApiCall& call, const Account& caller, const wire::ServerRewardRequest& request,
                        const MoneyPipeline::Step& step);
  wire::BaseModel CreateWithdrawal(ApiCall& call, const Account& caller, const wire::WithDrawRequest& request,
                                   const MoneyPipeline::Step& step);
  // A claim the rules do not allow, logged for the operator.
  static wire::BaseModel RefuseClaim(const Account& caller, const wire::ServerRewardRequest& request, ApiError why);
  // The withdrawal to record for a wd_type 1 request, or why there is none.
  std::optional<ApiError> PrepareTierWithdrawal(ApiCall& call, std::int64_t units, WithdrawalRequest& out);
  std::int32_t StreetLevelOf(const Account& account);
  std::optional<ApiError> PrepareCheckInWithdrawal(ApiCall& call, std::int64_t units, WithdrawalRequest& out);

  ServiceContext& ctx_;
  SessionAuth& auth_;
  ConfigService& config_;
  MoneyPipeline pipeline_;
};

}  // namespace server
