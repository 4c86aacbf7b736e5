#include "support/base_writes.hpp"

#include <stdexcept>

namespace vantor::test {

void writeStoreBlock(SaveFolder& folder, int record, const StoreBlock& block) {
    if (!writeStoreBlockOver(folder, record, readStoreBlock(folder, record), block)) {
        throw std::logic_error("the test's store block changed while it was written");
    }
}

void writeBaseLayout(SaveFolder& folder, int record, const BaseLayout& layout) {
    if (!writeBaseLayoutOver(folder, record, readBaseLayout(folder, record), layout)) {
        throw std::logic_error("the test's base layout changed while it was written");
    }
}

}  // namespace vantor::test
