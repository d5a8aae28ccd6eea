// The purchases part of the dump: open orders of this launch, then the payment library's ledger.
#include "Dump.h"
#include "sfunityoffline/control.h"
#include "store/SDKManager.h"

namespace driver {

nlohmann::json dumpOrders() {
    nlohmann::json open = nlohmann::json::array();
    for (const auto& [id, order] : SDKManager::getInstance()->orders().all())
        open.push_back({{"id", id}, {"product", order.productCode}, {"dialog", order.asker != nullptr}});
    nlohmann::json unfinished = nlohmann::json::array();
    nlohmann::json history = nlohmann::json::array();
    for (const auto& record : sfunityoffline::orderRecords())
        (record.finished ? history : unfinished)
            .push_back({{"reference", record.reference}, {"product", record.productCode}});
    return {
        {"open", std::move(open)}, {"unfinished", std::move(unfinished)}, {"history", std::move(history)}};
}

}  // namespace driver
