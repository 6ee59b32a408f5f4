/*
 * Finds object templates by address and hands them out in handles. LoadManifest fills entries_ and
 * index_; LoadAssetAsync queues a handle in pending_, BeforeUpdate marks the queue due, and
 * AfterLateUpdate passes due handles to Complete, which calls the same Load that LoadNow runs at
 * once. Load tries added_, then index_, then cache_, and only then reads and builds the file
 * through ReadFile and MakeTemplate. cache_ holds weak references, so handles, not the catalogue,
 * keep a template built from a file alive. Nothing here takes a lock, so overlapping calls from
 * several threads would race on these containers.
 */
#include "engine/catalogue/AssetCatalogue.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "engine/log/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr int kManifestFormat = 1;

// `path` lies strictly inside `root` (both absolute and normalised).
bool IsWithin(const fs::path& path, const fs::path& root) {
  // Compares whole path elements, not characters: "/content-old/a" against "/content" gives
  // "../content-old/a" and is refused. Equal paths give ".", and paths with no relative form give
  // an empty result.
  const fs::path rel = path.lexically_relative(root);
  return !rel.empty() && *rel.begin() != ".." && rel != ".";
}

// "/content/" becomes "/content", while a bare root such as "/" stays as it is.
fs::path WithoutTrailingSeparator(fs::path p) {
  if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
  return p;
}

// Why a manifest path may not be used, or nullopt when it is fine. Checked on the text first
// (cheap, and gives the clearest reason), then on the normalised result as the final word.
std::optional<std::string> PathFault(const std::string& text, const fs::path& root) {
  if (text.empty()) return "the path is empty";
  if (text.find('\0') != std::string::npos) return "the path contains a NUL character";
  if (text.find('\\') != std::string::npos) return "the path contains a backslash (separate folders with '/')";
  const fs::path rel(text);
  // has_root_path also catches Windows forms such as "/a.json" or "C:a.json", which are not
  // absolute there but would still override the root when joined to it.
  if (rel.is_absolute() || rel.has_root_path()) return "the path is absolute";
  for (const fs::path& part : rel) {
    // Refused even where it would cancel out, as in "a/../b.json"; a name that merely contains two
    // dots, such as "a..b.json", passes.
    if (part == "..") return "the path contains '..'";
  }
  const fs::path full = (root / rel).lexically_normal();
  // Normalising keeps a trailing separator, so "boards/" ends in an empty file name and is caught
  // here.
  if (!full.has_filename()) return "the path names a folder, not a file";
  if (!IsWithin(full, root)) return "the path leaves the content folder";
  return std::nullopt;
}

// Parses JSON and refuses an object that repeats a key: a plain parse keeps one of the values and
// silently drops the other, which in a content file hides a mistake.
std::optional<Json> ParseStrict(const std::string& text, std::string& error) {
  // One list of keys for each object still open, innermost last, so keys are compared only within
  // their own object: {"a": {"a": 1}} passes, {"a": 1, "a": 2} does not.
  std::vector<std::vector<std::string>> openObjects;
  std::optional<std::string> repeated;  // the empty key can repeat too
  auto callback = [&](int /*depth*/, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
        openObjects.emplace_back();
        break;
      case Json::parse_event_t::object_end:
        if (!openObjects.empty()) openObjects.pop_back();
        break;
      case Json::parse_event_t::key:
        if (!openObjects.empty() && parsed.is_string()) {
          std::vector<std::string>& keys = openObjects.back();
          const std::string& key = parsed.get_ref<const std::string&>();
          // Only the first repeat is kept for the message. The search is linear, so its cost grows
          // with the square of the number of keys in one object.
          if (!repeated && std::find(keys.begin(), keys.end(), key) != keys.end()) repeated = key;
          keys.push_back(key);
        }
        break;
      default:
        break;
    }
    // True keeps the value; the callback only watches and filters nothing out.
    return true;
  };
  try {
    // A syntax error throws from here, so it is reported in preference to a repeated key seen
    // earlier in the text.
    Json doc = Json::parse(text, callback);
    if (repeated) {
      // Written as JSON writes it: a key may hold a quote or a line break, and the message is one line.
      error = "invalid JSON: the key " + Json(*repeated).dump(-1, ' ', false, Json::error_handler_t::replace) +
              " appears twice in one object";
      return std::nullopt;
    }
    return doc;
  } catch (const Json::exception& e) {
    error = std::string("invalid JSON: ") + e.what();
    return std::nullopt;
  }
}

// Returns the fault, or nullopt on success. An empty file is no fault here; the JSON parse rejects
// its empty text later.
std::optional<std::string> ReadText(const fs::path& file, std::string& text) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  // A status that cannot be determined also counts as not existing, so it gets this same message.
  if (!fs::exists(status)) return std::string("file not found");
  // Tested before opening, because on some platforms a stream opens a folder without complaint and
  // fails only on reading.
  if (fs::is_directory(status)) return std::string("is a folder, not a file");
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::string("the file cannot be opened");
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return std::string("the file cannot be read");
  return std::nullopt;
}

}  // namespace

AssetCatalogue::AssetCatalogue(fs::path contentDir, Factory factory) : factory_(std::move(factory)) {
  std::error_code ec;
  // Fixes the folder against the working directory of this moment, so a later change of directory
  // does not move it. If that fails, the path is used as given.
  fs::path absolute = fs::absolute(contentDir, ec);
  if (ec) absolute = std::move(contentDir);
  contentDir_ = WithoutTrailingSeparator(absolute.lexically_normal());
}

AssetCatalogue::~AssetCatalogue() = default;

// --- manifest ----------------------------------------------------------------------------------

bool AssetCatalogue::LoadManifest(const fs::path& manifestFile) {
  const std::string label = manifestFile.string();
  auto fail = [&label](const std::string& why) {
    LogError("AssetCatalogue: manifest " + label + ": " + why + "; manifest not loaded");
    return false;
  };
  std::string text;
  if (auto fault = ReadText(manifestFile, text)) return fail(*fault);
  std::string parseError;
  std::optional<Json> doc = ParseStrict(text, parseError);
  if (!doc) return fail(parseError);
  if (!doc->is_object()) return fail("expected an object with \"format\" and \"assets\"");
  for (const auto& [key, value] : doc->items()) {
    // An unknown key at the top level rejects the whole manifest, while one inside an entry costs
    // only that entry.
    if (key != "format" && key != "assets") return fail("unknown key \"" + key + "\"");
  }
  const auto format = doc->find("format");
  if (format == doc->end()) return fail("\"format\" is missing");
  // The type test comes first because get would throw on a string; it also refuses 1.0, which is
  // stored as a float.
  if (!format->is_number_integer() || format->get<long long>() != kManifestFormat) {
    return fail("unsupported format " + format->dump() + " (this build reads format 1)");
  }
  const auto assets = doc->find("assets");
  if (assets == doc->end()) return fail("\"assets\" is missing");
  if (!assets->is_array()) return fail("\"assets\" must be an array");

  // Built aside and moved into the members only at the end, so each early return above leaves the
  // old mapping in force.
  std::vector<Entry> entries;
  std::unordered_map<std::string, size_t> index;
  bool allAccepted = true;
  for (size_t i = 0; i < assets->size(); ++i) {
    const Json& item = (*assets)[i];
    std::string name = "assets[" + std::to_string(i) + "]";
    auto refuse = [&](const std::string& why) {
      LogError("AssetCatalogue: manifest " + label + ": " + name + ": " + why + "; entry refused");
      allAccepted = false;
    };
    if (!item.is_object()) {
      refuse("expected an object with \"address\" and \"path\"");
      continue;
    }
    const auto address = item.find("address");
    const auto path = item.find("path");
    // From here on messages read like "assets[3] ('New 30 Levels/Level_1')".
    if (address != item.end() && address->is_string()) name += " ('" + address->get<std::string>() + "')";
    std::string unknown;
    for (const auto& [key, value] : item.items()) {
      if (key != "address" && key != "path" && unknown.empty()) unknown = key;
    }
    if (!unknown.empty()) {
      // The chain reports one fault per entry, and its order matters: the later tests read address
      // and path as strings, which the earlier ones have established.
      refuse("unknown key \"" + unknown + "\"");
    } else if (address == item.end() || !address->is_string() || address->get_ref<const std::string&>().empty()) {
      refuse("\"address\" must be a non-empty string");
    } else if (path == item.end() || !path->is_string()) {
      refuse("\"path\" must be a string");
    } else if (index.count(address->get<std::string>())) {
      // Only accepted entries are in index, so the first accepted one wins, and an address whose
      // earlier entry was refused may still be taken by a later one.
      refuse("the address is listed twice");
    } else if (auto fault = PathFault(path->get<std::string>(), contentDir_)) {
      refuse(*fault + " ('" + path->get<std::string>() + "')");
    } else {
      // The size before the push is the slot the next line fills: if assets[0] is refused,
      // assets[1] gets index 0.
      index.emplace(address->get<std::string>(), entries.size());
      entries.push_back({address->get<std::string>(), path->get<std::string>()});
    }
  }
  entries_ = std::move(entries);
  index_ = std::move(index);
  // Cached templates were made from the old mapping; handles keep theirs, new loads read afresh.
  cache_.clear();
  return allAccepted;
}

bool AssetCatalogue::Has(std::string_view address) const {
  return index_.count(std::string(address)) > 0 || added_.count(std::string(address)) > 0;
}

bool AssetCatalogue::AddTemplate(const std::string& address, std::unique_ptr<GameObject> object) {
  if (!object || index_.count(address) > 0) return false;
  // Adding the same address again replaces the earlier template for new loads; handles that
  // already hold the old one keep it.
  added_[address] = std::shared_ptr<const GameObject>(std::move(object));
  return true;
}

std::vector<std::string> AssetCatalogue::Addresses() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const Entry& e : entries_) out.push_back(e.address);
  return out;
}

// Covers manifest entries only: an address registered through AddTemplate passes Has but gives
// nullopt here.
std::optional<std::string> AssetCatalogue::PathOf(std::string_view address) const {
  const auto it = index_.find(std::string(address));
  if (it == index_.end()) return std::nullopt;
  return entries_[it->second].path;
}

// --- loading -----------------------------------------------------------------------------------

std::shared_ptr<AssetHandle> AssetCatalogue::LoadAssetAsync(std::string_view address) {
  auto handle = std::make_shared<AssetHandle>(std::string(address));
  handle->status_ = AssetStatus::Loading;
  // The queue shares ownership, so the request completes and its callback runs even if the caller
  // drops the handle.
  pending_.push_back({handle, false});
  return handle;
}

std::shared_ptr<AssetHandle> AssetCatalogue::LoadNow(std::string_view address) {
  auto handle = std::make_shared<AssetHandle>(std::string(address));
  std::string error;
  handle->result_ = Load(handle->address_, error);
  handle->status_ = handle->result_ ? AssetStatus::Succeeded : AssetStatus::Failed;
  handle->error_ = std::move(error);
  return handle;
}

void AssetCatalogue::Release(const std::shared_ptr<AssetHandle>& handle) {
  if (!handle) return;
  if (handle->status_ == AssetStatus::Loading) {
    std::erase_if(pending_, [&handle](const Pending& p) { return p.handle == handle; });
  }
  handle->status_ = AssetStatus::None;
  handle->result_.reset();
  handle->error_.clear();
  // Also frees whatever the callback captured; a callback holding its own handle would otherwise
  // keep that handle alive.
  handle->completed = nullptr;
}

// Expired entries can linger in cache_ until Load next builds a template, so they are skipped
// here. Templates in added_ are not counted.
size_t AssetCatalogue::LiveTemplateCount() const {
  return static_cast<size_t>(
      std::count_if(cache_.begin(), cache_.end(), [](const auto& kv) { return !kv.second.expired(); }));
}

void AssetCatalogue::BeforeUpdate(World& /*world*/) {
  // Everything asked for before this frame began is due at its end.
  for (Pending& p : pending_) p.due = true;
}

void AssetCatalogue::AfterLateUpdate(World& /*world*/) {
  if (pending_.empty()) return;
  // Take the due requests out first: callbacks may ask for more (due next frame) or release
  // handles of this batch (skipped, as they are no longer Loading).
  const auto firstLater =
      std::stable_partition(pending_.begin(), pending_.end(), [](const Pending& p) { return p.due; });
  std::vector<Pending> batch(std::make_move_iterator(pending_.begin()), std::make_move_iterator(firstLater));
  pending_.erase(pending_.begin(), firstLater);
  for (Pending& p : batch) Complete(*p.handle);
}

void AssetCatalogue::Complete(AssetHandle& handle) {
  if (handle.status_ != AssetStatus::Loading) return;
  std::string error;
  handle.result_ = Load(handle.address_, error);
  handle.status_ = handle.result_ ? AssetStatus::Succeeded : AssetStatus::Failed;
  handle.error_ = std::move(error);
  // Moved out before the call: the callback may release its own handle, which clears it.
  std::function<void(AssetHandle&)> callback = std::move(handle.completed);
  handle.completed = nullptr;
  if (!callback) return;
  // Stopping exceptions here lets the rest of the batch complete.
  try {
    callback(handle);
  } catch (const std::exception& e) {
    LogError("AssetCatalogue: the completion callback for '" + handle.address_ + "' threw: " + e.what());
  } catch (...) {
    LogError("AssetCatalogue: the completion callback for '" + handle.address_ + "' threw");
  }
}

std::shared_ptr<const GameObject> AssetCatalogue::Load(const std::string& address, std::string& error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<const GameObject> {
    error = "AssetCatalogue: cannot load '" + address + "': " + why;
    LogError(error);
    return nullptr;
  };
  if (auto added = added_.find(address); added != added_.end()) return added->second;
  const auto it = index_.find(address);
  if (it == index_.end()) return fail("the address is not in the manifest");
  if (auto cached = cache_.find(address); cached != cache_.end()) {
    // lock() tests and takes ownership in one step; an expired entry falls through and the file is
    // read again.
    if (auto alive = cached->second.lock()) return alive;
  }
  const std::string& path = entries_[it->second].path;
  std::string text;
  if (auto fault = ReadFile(path, text)) return fail(path + ": " + *fault);
  TemplateResult made = MakeTemplate(text, path);
  if (!made.object) return fail(made.error);
  std::shared_ptr<const GameObject> shared(std::move(made.object));
  // Swept whenever a new template is built, so addresses nobody holds any more do not pile up in
  // the map.
  std::erase_if(cache_, [](const auto& kv) { return kv.second.expired(); });
  cache_[address] = shared;
  return shared;
}

TemplateResult AssetCatalogue::MakeTemplate(const std::string& text, const std::string& fileLabel) const {
  std::string parseError;
  std::optional<Json> doc = ParseStrict(text, parseError);
  if (!doc) return TemplateResult::Failure(fileLabel + ": " + parseError);

  TemplateResult made;
  try {
    // Calling an empty std::function would throw bad_function_call; the test gives a clearer
    // message.
    made = factory_ ? factory_(*doc, fileLabel) : TemplateResult::Failure("the catalogue has no factory");
  } catch (const std::exception& e) {
    made = TemplateResult::Failure(std::string("the factory threw: ") + e.what());
  } catch (...) {
    made = TemplateResult::Failure("the factory threw");
  }
  // The object alone decides success: error text beside a template does not make it a failure.
  if (!made.object) {
    std::string why = made.error.empty() ? "the factory made no template" : made.error;
    // Factories usually name the file themselves; name it for the ones that do not.
    if (why.find(fileLabel) == std::string::npos) why = fileLabel + ": " + why;
    return TemplateResult::Failure(why);
  }
  return made;
}

std::optional<std::string> AssetCatalogue::ReadFile(const std::string& relativePath, std::string& text) const {
  const fs::path full = contentDir_ / fs::path(relativePath);
  // The manifest check is lexical; a link inside the content folder could still point outside it.
  std::error_code ec;
  // Resolves links in the part of the path that exists, so a missing file gets through to ReadText
  // and its "file not found".
  const fs::path real = fs::weakly_canonical(full, ec);
  std::error_code rootEc;
  // The root is resolved too; otherwise a content folder that is itself reached through a link
  // would make its own files look outside.
  const fs::path realRoot = WithoutTrailingSeparator(fs::weakly_canonical(contentDir_, rootEc));
  if (!ec && !rootEc && !IsWithin(real, realRoot)) return std::string("the file lies outside the content folder");
  return ReadText(full, text);
}

}  // namespace engine
