#include "app/balance.h"

#include <ostream>

#include "app/run.h"

namespace app {

int RunBalance(const BalanceOptions&, std::ostream&, std::ostream& err) {
    err << "snackstand: balance is not built yet\n";
    return kExitFailed;
}

}  // namespace app
