#pragma once
// Object templates found by their catalogue address. A manifest (JSON) maps each address to a file
// under the content folder; an address is only ever looked up there, never turned into a path, so
// no address can reach a file the manifest does not list. What a file becomes is up to the
// factory the catalogue is given (the game passes its board builder).
//
// Manifest file:
//   {"format": 1, "assets": [{"address": "New 30 Levels/Level_1", "path": "boards/level_1.json"}, ...]}
// Paths are relative to the content folder. Entries whose path is absolute, contains "..", or
// leaves the content folder are refused when the manifest loads (logged, naming the entry).
//
// Loading is asynchronous and happens in the frame loop: the catalogue is a FrameSystem (add it
// with World::AddSystem). A request made during frame N, or between frames N and N+1, completes
// in frame N+1's AfterLateUpdate; completions run in request order, and each handle's `completed`
// callback runs then. (A request made by another system's BeforeUpdate in frame N+1 that runs
// before the catalogue's own counts as made before that frame.)
//
// Templates are cached while referenced: loading an address again while a handle still holds its
// template parses nothing and shares it. The template is freed when the last handle holding it is
// released (Release) or destroyed. Failures are not cached: the next request reads the file again.
//
// Every failure (unknown address, missing or unreadable file, invalid JSON, a factory error)
// completes the handle as Failed with a message naming the address, the file and the fault, and
// logs that message as an error. Nothing here throws into the frame loop.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/catalogue/AssetHandle.h"
#include "engine/catalogue/TemplateResult.h"
#include "engine/core/FrameSystem.h"
#include "engine/json/Json.h"

namespace engine {

class World;

class AssetCatalogue : public FrameSystem {
 public:
  // Turns a parsed document into a template. `fileLabel` is the file's path relative to the
  // content folder, for messages.
  using Factory = std::function<TemplateResult(const Json& doc, const std::string& fileLabel)>;

  AssetCatalogue(std::filesystem::path contentDir, Factory factory);
  // Remove the catalogue from the world before it goes. Requests still pending never complete;
  // templates already handed out live on in their handles.
  ~AssetCatalogue() override;
  AssetCatalogue(const AssetCatalogue&) = delete;
  AssetCatalogue& operator=(const AssetCatalogue&) = delete;

  const std::filesystem::path& ContentDir() const { return contentDir_; }

  // Replaces the manifest with the one in `manifestFile`. An unreadable or malformed file changes
  // nothing; a refused entry is left out while the others are kept. Returns false (with logged
  // errors) in both cases.
  bool LoadManifest(const std::filesystem::path& manifestFile);
  bool Has(std::string_view address) const;
  // Every address, in manifest order.
  std::vector<std::string> Addresses() const;
  // The file an address maps to, relative to the content folder; nullopt when unknown.
  std::optional<std::string> PathOf(std::string_view address) const;

  // Asks for the template at `address`; the handle completes on the next frame (see above).
  // Registers a template built elsewhere under `address` (tools that play a board file from
  // outside the content folder). It stays loaded for the catalogue's life; an address of the
  // manifest cannot be replaced.
  bool AddTemplate(const std::string& address, std::unique_ptr<GameObject> object);

  std::shared_ptr<AssetHandle> LoadAssetAsync(std::string_view address);
  // Loads at once, for tools, tests and benchmarks: the handle comes back Succeeded or Failed
  // (its `completed` callback is not run).
  std::shared_ptr<AssetHandle> LoadNow(std::string_view address);
  // Drops the handle's reference: a loaded handle lets go of its template, a pending one is
  // cancelled (it never completes). The handle is left empty (Status None). Safe to repeat.
  void Release(const std::shared_ptr<AssetHandle>& handle);

  // What a load makes of a file's text: the strict parse (a repeated key is refused), then the
  // factory, whose exceptions become failures. `fileLabel` is as for the factory; a failure's
  // message names it. Loads of files go through here; it takes the text so that the content
  // reader can be fuzzed without files.
  TemplateResult MakeTemplate(const std::string& text, const std::string& fileLabel) const;

  size_t PendingCount() const { return pending_.size(); }
  // Templates currently alive (held by at least one handle).
  size_t LiveTemplateCount() const;

  void BeforeUpdate(World& world) override;
  void AfterLateUpdate(World& world) override;

 private:
  struct Entry {
    std::string address;
    std::string path;  // relative to the content folder, as written in the manifest
  };
  struct Pending {
    std::shared_ptr<AssetHandle> handle;
    bool due = false;  // the frame after the request has begun
  };

  void Complete(AssetHandle& handle);
  // The template for `address` (cached or freshly built), or null with `error` set.
  std::shared_ptr<const GameObject> Load(const std::string& address, std::string& error);
  std::optional<std::string> ReadFile(const std::string& relativePath, std::string& text) const;

  std::filesystem::path contentDir_;  // absolute and normalised
  Factory factory_;
  std::vector<Entry> entries_;
  std::unordered_map<std::string, size_t> index_;  // address -> entries_ index
  std::unordered_map<std::string, std::weak_ptr<const GameObject>> cache_;
  std::vector<Pending> pending_;
  std::unordered_map<std::string, std::shared_ptr<const GameObject>> added_;  // AddTemplate
};

}  // namespace engine
