/*
 * Stores advert impressions once per `imp_id`, lists them by account and lets a reward claim spend
 * one. An impression with `used_at` 0 is unspent; UseAdView fills in `used_at` and `used_by`
 * inside the claim's transaction, so the mark and the claim are committed or rolled back together.
 */
#include "SqlAdViews.h"
#include "SqlStorage.h"

namespace server {

AdImpressionStatus SqlStorage::RecordAdImpression(const AdImpression& impression) {
    if (impression.imp_id.empty()) throw StorageError("an impression needs its id");
    return Write<AdImpressionStatus>([&](SqlTransaction& tx) {
        // Looked up first so that an unknown account comes back as a status instead of a broken
        // foreign key.
        if (tx.Query("SELECT id FROM accounts WHERE id = $1", {impression.user_id}).empty()) {
            return AdImpressionStatus::no_account;
        }
        const int64_t inserted = tx.Execute(
            "INSERT INTO ad_impressions (imp_id, user_id, location, revenue_micros, custom_data, view_id, "
            "received_at) VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (imp_id) DO NOTHING",
            {impression.imp_id, impression.user_id, impression.location, impression.revenue_micros,
             impression.custom_data, impression.view_id, impression.received_at});
        // A repeated `imp_id` inserts no row and leaves the first one untouched.
        return inserted == 1 ? AdImpressionStatus::stored : AdImpressionStatus::duplicate;
    });
}

std::vector<AdImpression> SqlStorage::ListAdImpressions(int64_t user_id) {
    return Read<std::vector<AdImpression>>([&](SqlTransaction& tx) {
        std::vector<AdImpression> out;
        for (const SqlRow& row : tx.Query("SELECT imp_id, user_id, location, revenue_micros, custom_data, view_id, "
                                          "received_at, used_at, used_by FROM ad_impressions WHERE user_id = $1 "
                                          "ORDER BY received_at, imp_id",
                                          {user_id})) {
            out.push_back(AdImpression{row.Text(0), row.Int(1), row.Text(2), row.Int(3), row.Text(4), row.Text(5),
                                       row.Int(6), row.Int(7), row.Text(8)});
        }
        return out;
    });
}

// The oldest unspent impression is taken, one per call. A `now` of 0 is stored as 1, because a
// `used_at` of 0 would leave the impression unspent.
AdViewUse UseAdView(SqlTransaction& tx, int64_t user_id, const std::string& view_id, const std::string& key,
                    int64_t now) {
    // The claim holds its account's row lock, so two claims of one user cannot take the same
    // impression; another user's claim never matches this user's rows.
    const int64_t taken = tx.Execute(
        "UPDATE ad_impressions SET used_at = $4, used_by = $3 WHERE imp_id = (SELECT imp_id FROM ad_impressions "
        "WHERE view_id = $1 AND user_id = $2 AND used_at = 0 ORDER BY received_at, imp_id LIMIT 1)",
        {view_id, user_id, key, now == 0 ? 1 : now});
    if (taken == 1) return AdViewUse::used;
    // Nothing was taken. The user is left out of this query on purpose: a row of anybody's means
    // the view has arrived and waiting will not help.
    return tx.Query("SELECT imp_id FROM ad_impressions WHERE view_id = $1 LIMIT 1", {view_id}).empty()
               ? AdViewUse::pending
               : AdViewUse::invalid;
}

} // namespace server
