/*
 * Turns the storage layer's status and state enums into fixed texts, and reads a withdrawal state
 * back from its text. Parsing compares against the output of the matching ToString, so each
 * state's spelling is kept in one place and the two directions cannot drift apart. The returned
 * pointers are string literals, so callers never free them.
 */
#include "StorageTypes.h"

namespace server {

const char* ToString(ClaimStatus status) {
    switch (status) {
    case ClaimStatus::granted: return "granted";
    case ClaimStatus::daily_limit: return "daily_limit";
    case ClaimStatus::replayed: return "replayed";
    case ClaimStatus::no_account: return "no_account";
    case ClaimStatus::lifetime_limit: return "lifetime_limit";
    case ClaimStatus::day_budget: return "day_budget";
    case ClaimStatus::key_reused: return "key_reused";
    case ClaimStatus::ad_pending: return "ad_pending";
    case ClaimStatus::ad_invalid: return "ad_invalid";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new enumerator lacks its case.
    return "unknown";
}

const char* ToString(AdImpressionStatus status) {
    switch (status) {
    case AdImpressionStatus::stored: return "stored";
    case AdImpressionStatus::duplicate: return "duplicate";
    case AdImpressionStatus::no_account: return "no_account";
    }
    return "unknown";
}

const char* ToString(WithdrawalStatus status) {
    switch (status) {
    case WithdrawalStatus::created: return "created";
    case WithdrawalStatus::insufficient_balance: return "insufficient_balance";
    case WithdrawalStatus::daily_limit: return "daily_limit";
    case WithdrawalStatus::tier_used: return "tier_used";
    case WithdrawalStatus::replayed: return "replayed";
    case WithdrawalStatus::no_account: return "no_account";
    case WithdrawalStatus::out_of_order: return "out_of_order";
    case WithdrawalStatus::key_reused: return "key_reused";
    }
    return "unknown";
}

// An integer cast to this enum without a matching state, such as 9, gives "unknown".
const char* ToString(WithdrawalState state) {
    switch (state) {
    case WithdrawalState::pending: return "pending";
    case WithdrawalState::paid: return "paid";
    case WithdrawalState::rejected: return "rejected";
    case WithdrawalState::approved: return "approved";
    case WithdrawalState::paying: return "paying";
    }
    return "unknown";
}

const char* ToString(TransitionStatus status) {
    switch (status) {
    case TransitionStatus::changed: return "changed";
    case TransitionStatus::not_found: return "not_found";
    case TransitionStatus::not_pending: return "not_pending";
    }
    return "unknown";
}

std::optional<WithdrawalState> ParseWithdrawalState(const std::string& text) {
    // A new state must be added here by hand, or its text is refused although ToString knows it.
    for (auto state : {WithdrawalState::pending, WithdrawalState::approved, WithdrawalState::paying, WithdrawalState::paid,
                       WithdrawalState::rejected}) {
        // Compares contents, case-sensitively: "paying" matches on the third pass, "Paying" never.
        if (text == ToString(state)) return state;
    }
    return std::nullopt;
}

} // namespace server
