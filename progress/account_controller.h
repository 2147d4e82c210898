// The cash register of one level: money taken during the day, customers that
// ordered, likes collected. A plain object; the level set-up creates a fresh one
// per level. Money is shown on the "CurrentAccount" label when the scene has one.
#pragma once

#include "progress/counting_label.h"

class AccountController {
public:
    // Takes the label through Services().FindCurrentAccountLabel.
    AccountController();

    int Mony() const { return mony; }
    // Adds `count` (may be negative). A result below 0 becomes 0 and leaves the
    // label alone; otherwise the label's target rises by `count`, or "Ops!!!" is
    // logged as an error when there is no label (the money stays added).
    void AddMony(int count);

    int CustumersCount() const { return custumersCount; }
    void AddCustumer();
    int LiksCount() const { return liksCount; }
    void AddLike();

private:
    CountingLabel fontMyCurrentAccount;
    int mony = 0;
    int custumersCount = 0;
    int liksCount = 0;
};
