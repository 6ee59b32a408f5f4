// The store's own file (store-ledger.json in the data folder): the transactions awaiting payment
// or confirmation and the non-consumables the player owns. StoreLedger::Parse reads the file's
// text for the ledger; whatever it takes, the ledger writes back (StoreLedger::Text) and must read
// again unchanged on the next launch, or the player's purchases are moved aside as a corrupt file.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/StoreLedger.h"

namespace {

bool Same(const platform::StoreLedger::Entry& a, const platform::StoreLedger::Entry& b) {
  return a.transaction == b.transaction && a.product == b.product && a.consumable == b.consumable &&
         a.state == b.state && a.receipt == b.receipt;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using platform::StoreLedger;
  const std::string text = fuzz::Text(data, size);
  std::string why;
  const std::optional<StoreLedger::Contents> read = StoreLedger::Parse(text, &why);
  if (!read) {
    fuzz::CheckOneLine(why, "store ledger");
    return 0;
  }
  const std::string written = StoreLedger::Text(*read);
  const std::optional<StoreLedger::Contents> again = StoreLedger::Parse(written, &why);
  if (!again) fuzz::Fail("the ledger cannot read what it wrote", why);
  if (again->nextTransaction != read->nextTransaction || again->entries.size() != read->entries.size()) {
    fuzz::Fail("the ledger read back differs from what it wrote");
  }
  for (size_t i = 0; i < read->entries.size(); ++i) {
    if (!Same(read->entries[i], again->entries[i])) fuzz::Fail("a transaction read back differs from what was written");
  }
  return 0;
}
