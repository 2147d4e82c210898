/*
 * Keeps a level's totals within the range of int and passes money changes to a label hook taken
 * once, at construction, so the services must be filled before then.
 */
#include "progress/account_controller.h"

#include <climits>

#include "core/services.h"
#include "engine/log.h"

namespace {
// The sum is formed in 64 bits, where two ints cannot overflow: INT_MAX plus 5 stays INT_MAX.
int SaturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}
}  // namespace

AccountController::AccountController() {
    if (Services().FindCurrentAccountLabel) fontMyCurrentAccount = Services().FindCurrentAccountLabel();
}

void AccountController::AddMony(int count) {
    mony = SaturatingAdd(mony, count);
    if (mony < 0) {
        mony = 0;
        return;
    }
    if (fontMyCurrentAccount) fontMyCurrentAccount(count);
    else engine::Log::Error("Ops!!!");
}

void AccountController::AddCustumer() { custumersCount = SaturatingAdd(custumersCount, 1); }

void AccountController::AddLike() { liksCount = SaturatingAdd(liksCount, 1); }
