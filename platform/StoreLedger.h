#pragma once
// The store's own record of the player's transactions, kept apart from the game's preferences as
// a phone's store keeps it apart from the app: what is awaiting payment (deferred), what was paid
// for but not yet confirmed by the app (unconfirmed), and which non-consumables the player owns.
// Consumed consumables leave it. It lives in one JSON file ("store-ledger.json" in the data
// folder), read when the ledger is made and rewritten at every change through a side file that
// is renamed over the old one, so a run killed mid-write keeps the previous ledger whole.
//
// A file that does not parse is moved aside ("<file>.corrupt-N", the first free N) and logged,
// and the ledger starts empty; if it cannot be moved, the ledger keeps to memory rather than
// write over it. Without a file the ledger lasts for the run only.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class StoreLedger {
 public:
  enum class State { Deferred, Unconfirmed, Owned };
  struct Entry {
    std::string transaction;
    std::string product;
    bool consumable = true;
    State state = State::Unconfirmed;
    std::string receipt;
  };

  // What a ledger file holds.
  struct Contents {
    uint64_t nextTransaction = 1;
    std::vector<Entry> entries;
  };

  explicit StoreLedger(std::optional<std::filesystem::path> file);

  // The contents of a ledger file's text; nullopt, with the reason in `why`, when it is not a
  // ledger. The file is read through here.
  static std::optional<Contents> Parse(const std::string& text, std::string* why);
  // The text of a ledger file holding `contents`, as the ledger writes it.
  static std::string Text(const Contents& contents);

  const std::vector<Entry>& Entries() const { return entries_; }
  const Entry* Find(std::string_view transaction) const;
  // The deferred or unconfirmed transaction of `product`, if any.
  const Entry* OpenFor(std::string_view product) const;
  bool Owns(std::string_view product) const;

  // A new transaction id, unique across launches that share the file: "txn-<n>", n counting on
  // from the ledger's own counter. Taken by the next Add.
  std::string NextTransactionId() const { return "txn-" + std::to_string(nextTransaction_); }
  // Records `entry` (its transaction should be NextTransactionId()) and saves.
  void Add(Entry entry);
  void SetState(std::string_view transaction, State state);
  void Remove(std::string_view transaction);

  // False when nothing reaches the disk: no file, a file that could not be moved aside, or a
  // write that failed.
  bool Persistent() const { return file_.has_value() && !memoryOnly_ && !writeFailed_; }
  static std::string_view StateName(State state);

 private:
  void Load();
  void Save();

  std::optional<std::filesystem::path> file_;
  bool memoryOnly_ = false;
  bool writeFailed_ = false;
  uint64_t nextTransaction_ = 1;
  std::vector<Entry> entries_;
};

}  // namespace platform
