/*
 * Keeps the store's transactions in memory and mirrors them to a JSON file. The constructor loads
 * the file through Parse, and each change made by Add, SetState or Remove rewrites it whole
 * through Text. The transaction counter is saved with the entries, so numbering carries on across
 * launches. An unreadable file is moved aside, or, if that fails, left alone while this run works
 * from memory. Without a file path nothing is read or written.
 */
#include "platform/StoreLedger.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/json/Json.h"
#include "engine/log/Log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr int kVersion = 1;

std::optional<StoreLedger::State> StateNamed(const std::string& name) {
  if (name == "deferred") return StoreLedger::State::Deferred;
  if (name == "unconfirmed") return StoreLedger::State::Unconfirmed;
  if (name == "owned") return StoreLedger::State::Owned;
  return std::nullopt;
}

// The presence check guards the lookup: indexing a const object with an absent key is undefined.
bool IsText(const engine::Json& j, const char* key) { return j.contains(key) && j[key].is_string(); }

}  // namespace

std::optional<StoreLedger::Contents> StoreLedger::Parse(const std::string& text, std::string* why) {
  // Callers may pass a null `why` when they do not need the reason.
  auto refuse = [why](std::string reason) -> std::optional<Contents> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  std::string error;
  const std::optional<engine::Json> json = engine::ParseJson(text, &error);
  if (!json) return refuse("not JSON: " + error);
  if (!json->is_object() || !json->contains("version") || (*json)["version"] != kVersion) {
    return refuse("not a version " + std::to_string(kVersion) + " ledger");
  }
  // Counts start above zero, so 0 is refused, as are -1 and 1.5, which the JSON reader does not
  // store as unsigned.
  if (!json->contains("nextTransaction") || !(*json)["nextTransaction"].is_number_unsigned() ||
      (*json)["nextTransaction"].get<uint64_t>() == 0) {
    return refuse("no transaction counter");
  }
  if (!json->contains("transactions") || !(*json)["transactions"].is_array()) {
    return refuse("no list of transactions");
  }
  Contents contents;
  contents.nextTransaction = (*json)["nextTransaction"].get<uint64_t>();
  for (const engine::Json& t : (*json)["transactions"]) {
    std::optional<State> state;
    // An unknown state name leaves `state` empty, which the next check refuses like a missing
    // field.
    if (t.is_object() && IsText(t, "state")) state = StateNamed(t["state"].get<std::string>());
    if (!t.is_object() || !IsText(t, "transaction") || !IsText(t, "product") || !IsText(t, "receipt") || !state ||
        !t.contains("consumable") || !t["consumable"].is_boolean()) {
      // One bad entry refuses the whole ledger. Skipping it would lose that purchase for good at
      // the next Save, which writes only what was loaded.
      return refuse("a transaction is malformed");
    }
    Entry e;
    e.transaction = t["transaction"].get<std::string>();
    e.product = t["product"].get<std::string>();
    e.consumable = t["consumable"].get<bool>();
    e.state = *state;
    e.receipt = t["receipt"].get<std::string>();
    contents.entries.push_back(std::move(e));
  }
  return contents;
}

std::string StoreLedger::Text(const Contents& contents) {
  engine::Json transactions = engine::Json::array();
  for (const Entry& e : contents.entries) {
    transactions.push_back({{"transaction", e.transaction},
                            {"product", e.product},
                            {"consumable", e.consumable},
                            {"state", std::string(StateName(e.state))},
                            {"receipt", e.receipt}});
  }
  const engine::Json json = {
      {"version", kVersion}, {"nextTransaction", contents.nextTransaction}, {"transactions", transactions}};
  return json.dump(2, ' ', false, engine::Json::error_handler_t::replace) + "\n";
}

StoreLedger::StoreLedger(std::optional<fs::path> file) : file_(std::move(file)) { Load(); }

std::string_view StoreLedger::StateName(State state) {
  switch (state) {
    case State::Deferred: return "deferred";
    case State::Unconfirmed: return "unconfirmed";
    case State::Owned: return "owned";
  }
  return "unconfirmed";
}

// The result points into entries_, so it must not be kept past a Remove of that entry.
const StoreLedger::Entry* StoreLedger::Find(std::string_view transaction) const {
  for (const Entry& e : entries_) {
    if (e.transaction == transaction) return &e;
  }
  return nullptr;
}

// Open means deferred or unconfirmed; with several for one product the earliest added is returned.
const StoreLedger::Entry* StoreLedger::OpenFor(std::string_view product) const {
  for (const Entry& e : entries_) {
    if (e.product == product && e.state != State::Owned) return &e;
  }
  return nullptr;
}

bool StoreLedger::Owns(std::string_view product) const {
  for (const Entry& e : entries_) {
    if (e.product == product && e.state == State::Owned) return true;
  }
  return false;
}

void StoreLedger::Add(Entry entry) {
  entries_.push_back(std::move(entry));
  // The counter moves on even if the id was made elsewhere, so no id is ever handed out twice.
  ++nextTransaction_;
  Save();
}

// An unknown transaction changes nothing and writes nothing.
void StoreLedger::SetState(std::string_view transaction, State state) {
  for (Entry& e : entries_) {
    if (e.transaction == transaction) {
      e.state = state;
      Save();
      return;
    }
  }
}

void StoreLedger::Remove(std::string_view transaction) {
  const size_t before = entries_.size();
  std::erase_if(entries_, [&](const Entry& e) { return e.transaction == transaction; });
  // The file is rewritten only if something was erased.
  if (entries_.size() != before) Save();
}

void StoreLedger::Load() {
  if (!file_) return;
  std::error_code ec;
  // A missing file is a normal first start: the ledger stays empty and nothing is logged.
  if (!fs::exists(*file_, ec)) return;
  std::string why;
  std::string text;
  {
    std::ifstream in(*file_, std::ios::binary);
    if (in) {
      std::stringstream buffer;
      buffer << in.rdbuf();
      text = buffer.str();
    } else {
      why = "it cannot be opened";
    }
  }
  // A file that could not be opened skips parsing, so its own reason reaches the log.
  if (why.empty()) {
    if (std::optional<Contents> contents = Parse(text, &why)) {
      nextTransaction_ = contents->nextTransaction;
      entries_ = std::move(contents->entries);
      return;
    }
  }
  // Kept as it was found for someone to look at; the player's purchases in it are lost to this
  // launch, which is better than refusing to sell or crashing at start.
  for (int n = 1; n <= 1000; ++n) {
    fs::path aside = *file_;
    aside += ".corrupt-" + std::to_string(n);
    // Takes the first free number: if ".corrupt-1" exists, this one becomes ".corrupt-2" and the
    // earlier copy is not overwritten.
    if (fs::exists(aside, ec)) continue;
    fs::rename(*file_, aside, ec);
    if (ec) break;
    engine::LogError("store: the ledger " + file_->string() + " cannot be read (" + why + "); kept aside as " +
                     aside.string() + ", starting an empty ledger");
    return;
  }
  // From here Save does nothing; otherwise the first change would replace the unreadable file with
  // a nearly empty ledger.
  memoryOnly_ = true;
  engine::LogError("store: the ledger " + file_->string() + " cannot be read (" + why +
                   ") nor moved aside; this run's ledger stays in memory and the file is left as it is");
}

void StoreLedger::Save() {
  if (!file_ || memoryOnly_) return;
  const std::string text = Text({nextTransaction_, entries_});
  std::error_code ec;
  if (file_->has_parent_path()) fs::create_directories(file_->parent_path(), ec);
  // The text goes to a side file that is renamed over the ledger only once fully written, so an
  // interrupted write leaves the previous ledger whole.
  fs::path temp = *file_;
  temp += ".tmp";
  bool ok = false;
  {
    // The block closes the stream before the rename, which Windows can refuse for an open file.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    ok = static_cast<bool>(out);
  }
  if (ok) {
    fs::rename(temp, *file_, ec);
    ok = !ec;
  }
  // Logged once per run, but each later change still tries to write, and one that succeeds stores
  // the full ledger.
  if (!ok && !writeFailed_) {
    writeFailed_ = true;
    engine::LogError("store: cannot write the ledger " + file_->string() + "; its changes last this run only");
  }
}

}  // namespace platform
