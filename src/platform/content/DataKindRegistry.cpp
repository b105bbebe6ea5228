/*
 * Holds the process-wide list of data kinds, built on first use so that static initialisers in
 * other .cpp files can register in any order.
 */
#include "platform/content/DataKindRegistry.h"

#include "platform/core/Assert.h"

namespace Brackenholt {

DataKindRegistry& DataKindRegistry::Instance() {
    static DataKindRegistry registry;
    return registry;
}

bool DataKindRegistry::Add(std::string kind, DataParser parse) {
    for (const Entry& e : mEntries) BH_ASSERT(e.Kind != kind, "data kind registered twice");
    mEntries.push_back(Entry{std::move(kind), std::move(parse)});
    return true;
}

}  // namespace Brackenholt
