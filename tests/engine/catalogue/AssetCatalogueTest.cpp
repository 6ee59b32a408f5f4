/*
 * Runs the asset catalogue against real files in a throwaway folder, where a manifest maps
 * addresses to JSON documents and a test factory turns each document into a template. The fixture
 * writes three boards, loads their manifest and adds the catalogue to the world as a system, so
 * requests from LoadAssetAsync complete when the frame loop steps, while LoadNow answers at once.
 * Handles carry the status, result and error that the tests check, and the factory's call count
 * tells a fresh read from a cached template. The manifest tests need no world, since they use only
 * LoadManifest and LoadNow.
 */
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/catalogue/AssetCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/time/FrameLoop.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A content folder in the system temp folder, removed afterwards.
class ContentFolder {
 public:
  // The process id separates test programs running side by side, the counter separates folders
  // within one process, and the random number guards against a leftover folder from an earlier
  // process with the same id.
  ContentFolder() {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    root_ = fs::temp_directory_path() / ("clearway-catalogue-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(counter++) + "-" + std::to_string(random()));
    fs::create_directories(root_ / "content" / "boards");
  }
  ~ContentFolder() {
    // The overload taking an error code reports failure without throwing; an exception leaving a
    // destructor would end the test program.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  // A copy would share the path, and whichever object died first would delete the folder under the
  // other.
  ContentFolder(const ContentFolder&) = delete;
  ContentFolder& operator=(const ContentFolder&) = delete;

  fs::path Root() const { return root_; }
  fs::path Content() const { return root_ / "content"; }
  // The path is relative to the root, not to the content folder, so tests can also place files
  // outside the content. Binary mode writes the bytes unchanged, and the temporary stream closes
  // at the end of its statement, so the file is complete on return.
  fs::path Write(const fs::path& relative, const std::string& text) const {
    const fs::path file = root_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  // Each call overwrites the same manifest file. Taking a vector of pairs keeps the order of the
  // entries and lets an address appear twice, which a map could not express.
  fs::path Manifest(const std::vector<std::pair<std::string, std::string>>& entries) const {
    std::string text = R"({"format": 1, "assets": [)";
    for (size_t i = 0; i < entries.size(); ++i) {
      // Going through Json escapes the strings, which the paths with backslashes need to remain
      // valid JSON.
      text += (i ? ", " : "") + Json{{"address", entries[i].first}, {"path", entries[i].second}}.dump();
    }
    return Write("content/boards/manifest.json", text + "]}");
  }

 private:
  fs::path root_;
};

// Makes a template named after the document's "name"; {"fail": why} is refused, {"throw": 1} throws.
struct TestFactory {
  int calls = 0;
  // The returned function holds a pointer to this object, so the TestFactory must stay in place
  // for as long as the catalogue may call it.
  AssetCatalogue::Factory Get() {
    return [this](const Json& doc, const std::string& label) {
      // Counted before the checks below, so refused and throwing documents count as calls too.
      ++calls;
      if (doc.contains("throw")) throw std::runtime_error("factory exploded");
      if (doc.contains("fail")) return TemplateResult::Failure(label + ": " + doc["fail"].get<std::string>());
      return TemplateResult::Success(GameObject::CreateTemplate(doc.value("name", "unnamed")));
    };
  }
};

class CatalogueTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared: the folder and the factory must come before
  // the catalogue, which takes both, and the world before the loop.
  CatalogueTest() : catalogue(folder.Content(), factory.Get()), loop(world) {
    folder.Write("content/boards/a.json", R"({"name": "A"})");
    folder.Write("content/boards/b.json", R"({"name": "B"})");
    folder.Write("content/boards/c.json", R"({"name": "C"})");
    EXPECT_TRUE(catalogue.LoadManifest(
        folder.Manifest({{"Level/A", "boards/a.json"}, {"Level/B", "boards/b.json"}, {"Level/C", "boards/c.json"}})));
    world.AddSystem(catalogue);
  }
  // A destructor body runs before the members are destroyed, so the catalogue leaves the world
  // while both still exist.
  ~CatalogueTest() override { world.RemoveSystem(catalogue); }

  ContentFolder folder;
  TestFactory factory;
  AssetCatalogue catalogue;
  World world;
  FrameLoop loop;
};

// Asks for an address from inside Update, once.
struct RequestInUpdate : Component {
  // Has to be set before the first frame, since Update uses it without a check.
  AssetCatalogue* catalogue = nullptr;
  std::shared_ptr<AssetHandle> handle;
  void Update() override {
    if (!handle) handle = catalogue->LoadAssetAsync("Level/C");
  }
};

TEST_F(CatalogueTest, LoadsCompleteOnTheNextFrameInRequestOrder) {
  std::vector<std::string> completions;  // "<address> <status> frame <n>"
  // Puts address, status and frame number into one string, so a single comparison covers order,
  // outcome and timing.
  auto record = [&](AssetHandle& h) {
    completions.push_back(h.Address() + " " + std::string(AssetStatusName(h.Status())) + " frame " +
                          std::to_string(world.clock().FrameCount()));
  };
  LogCapture log;  // the unknown address logs an error
  auto b = catalogue.LoadAssetAsync("Level/B");
  auto unknown = catalogue.LoadAssetAsync("Level/Nope");
  auto a = catalogue.LoadAssetAsync("Level/A");
  // Attaching callbacks after the requests is early enough, because nothing completes until a
  // frame is stepped.
  for (auto* h : {&b, &unknown, &a}) (*h)->completed = record;
  EXPECT_EQ(a->Status(), AssetStatus::Loading);
  EXPECT_EQ(a->Result(), nullptr);

  GameObject& requester = world.CreateObject("Requester");
  requester.AddComponent<RequestInUpdate>().catalogue = &catalogue;
  // A request made by a completion callback waits for the frame after, too.
  std::shared_ptr<AssetHandle> chained;
  // Replaces the callback set in the loop above, so it calls record itself to keep this completion
  // in the list.
  a->completed = [&](AssetHandle& h) {
    record(h);
    chained = catalogue.LoadAssetAsync("Level/A");
    chained->completed = record;
  };

  loop.StepFrame();  // frame 1: the three asked before it complete; C is asked in its Update
  // The unknown address fails in its turn between B and A instead of being reported ahead of the
  // queue.
  EXPECT_EQ(completions, (std::vector<std::string>{"Level/B Succeeded frame 1", "Level/Nope Failed frame 1",
                                                   "Level/A Succeeded frame 1"}));
  ASSERT_EQ(a->Result()->Name(), "A");
  std::shared_ptr<AssetHandle> c = requester.GetComponent<RequestInUpdate>()->handle;
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Status(), AssetStatus::Loading) << "a request made during a frame does not complete in it";
  c->completed = record;

  loop.StepFrame();
  // Three completions from frame 1, then C and the second request for A.
  EXPECT_EQ(completions.size(), 5u);
  EXPECT_EQ(completions[3], "Level/C Succeeded frame 2");
  EXPECT_EQ(completions[4], "Level/A Succeeded frame 2");
  EXPECT_EQ(catalogue.PendingCount(), 0u);
}

TEST_F(CatalogueTest, FailuresNameTheAddressAndTheFaultAndAreLogged) {
  folder.Write("content/boards/broken.json", R"({"name": "X", )");
  folder.Write("content/boards/twice.json", R"({"name": "X", "name": "Y"})");
  // Repeats the empty key with another key in between, so the repeat has to be found across the
  // whole object and not just between neighbours.
  folder.Write("content/boards/twice-empty.json", R"({"": 1, "name": "X", "": 2})");
  // In the raw string \n stays two characters, which JSON reads as a line break inside the key.
  folder.Write("content/boards/twice-broken.json", R"({"name": "X", "a\nb": 1, "a\nb": 2})");
  folder.Write("content/boards/refused.json", R"({"fail": "vehicles[2].waypoints: too few"})");
  folder.Write("content/boards/throws.json", R"({"throw": 1})");
  // A folder whose name looks like a document: the path passes the manifest and fails only when it
  // is loaded.
  fs::create_directories(folder.Content() / "boards" / "folder.json");
  folder.Write("outside/secret.json", R"({"name": "Secret"})");
  // The path as written stays inside the content folder; only following the link shows that the
  // file is elsewhere.
  fs::create_symlink(folder.Root() / "outside" / "secret.json", folder.Content() / "boards" / "link.json");
  // Loading the manifest succeeds although these entries cannot be loaded: a missing file or a bad
  // document is an error of the later request, not of the manifest.
  ASSERT_TRUE(catalogue.LoadManifest(folder.Manifest({{"Missing", "boards/missing.json"},
                                                      {"Broken", "boards/broken.json"},
                                                      {"Twice", "boards/twice.json"},
                                                      {"TwiceEmpty", "boards/twice-empty.json"},
                                                      {"TwiceBroken", "boards/twice-broken.json"},
                                                      {"Refused", "boards/refused.json"},
                                                      {"Throws", "boards/throws.json"},
                                                      {"Folder", "boards/folder.json"},
                                                      {"Link", "boards/link.json"}})));
  struct Case {
    const char* address;
    const char* fragment;
  };
  const Case cases[] = {
      {"Unknown/Board", "the address is not in the manifest"},
      {"Missing", "boards/missing.json: file not found"},
      {"Broken", "boards/broken.json: invalid JSON"},
      {"Twice", "boards/twice.json: invalid JSON: the key \"name\" appears twice"},
      // The empty key is a key like any other; a line break in one is written as JSON writes it.
      {"TwiceEmpty", "boards/twice-empty.json: invalid JSON: the key \"\" appears twice"},
      {"TwiceBroken", "boards/twice-broken.json: invalid JSON: the key \"a\\nb\" appears twice"},
      {"Refused", "boards/refused.json: vehicles[2].waypoints: too few"},
      {"Throws", "boards/throws.json: the factory threw: factory exploded"},
      {"Folder", "boards/folder.json: is a folder"},
      {"Link", "boards/link.json: the file lies outside the content folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    // A new capture for each case keeps the count of lines below to this one request.
    LogCapture log;
    auto handle = catalogue.LoadAssetAsync(c.address);
    loop.StepFrame();
    EXPECT_EQ(handle->Status(), AssetStatus::Failed);
    EXPECT_EQ(handle->Result(), nullptr);
    EXPECT_NE(handle->Error().find("'" + std::string(c.address) + "'"), std::string::npos) << handle->Error();
    EXPECT_NE(handle->Error().find(c.fragment), std::string::npos) << handle->Error();
    // The TwiceBroken case would fail here if its key were printed raw instead of escaped.
    EXPECT_EQ(handle->Error().find('\n'), std::string::npos) << "one line";
    // Taken before the LoadNow below, because a failed synchronous load logs a line of its own.
    const auto lines = log.Lines();
    // Must stop the test on a mismatch, since the next lines index the first entry.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, LogLevel::Error);
    EXPECT_EQ(lines[0].second, handle->Error());
    // The synchronous path reports the same.
    EXPECT_EQ(catalogue.LoadNow(c.address)->Error(), handle->Error());
  }
}

TEST_F(CatalogueTest, TemplatesAreSharedWhileReferencedAndFreedWithTheLastHandle) {
  auto first = catalogue.LoadAssetAsync("Level/A");
  auto second = catalogue.LoadAssetAsync("Level/A");
  loop.StepFrame();
  ASSERT_NE(first->Result(), nullptr);
  EXPECT_EQ(first->Result(), second->Result());
  // Two requests for one address in the same batch run the factory once and share its template.
  EXPECT_EQ(factory.calls, 1);

  auto third = catalogue.LoadNow("Level/A");  // while referenced: from the cache
  EXPECT_EQ(third->Result(), first->Result());
  EXPECT_EQ(factory.calls, 1);

  catalogue.Release(first);
  // Release resets the handle object but leaves the caller's pointer to it, so the status can
  // still be read.
  EXPECT_EQ(first->Status(), AssetStatus::None);
  EXPECT_EQ(first->Result(), nullptr);
  catalogue.Release(first);  // again: nothing happens
  // The second and third handles still hold the one template.
  EXPECT_EQ(catalogue.LiveTemplateCount(), 1u);
  ASSERT_NE(second->Result(), nullptr);
  EXPECT_EQ(second->Result()->Name(), "A");

  // The two remaining holders let go in different ways, one through Release and one by dropping
  // its pointer; the count reaches zero only after both.
  catalogue.Release(second);
  third.reset();  // dropping a handle lets go of its template as well
  EXPECT_EQ(catalogue.LiveTemplateCount(), 0u);

  auto again = catalogue.LoadAssetAsync("Level/A");
  loop.StepFrame();
  EXPECT_EQ(again->Status(), AssetStatus::Succeeded);
  EXPECT_EQ(factory.calls, 2) << "a template nobody held is read again";
}

TEST_F(CatalogueTest, ReleasingAPendingRequestCancelsIt) {
  bool called = false;
  auto handle = catalogue.LoadAssetAsync("Level/A");
  handle->completed = [&](AssetHandle&) { called = true; };
  catalogue.Release(handle);
  // Two frames, so that a completion arriving late would be caught as well.
  loop.RunFrames(2);
  EXPECT_FALSE(called);
  EXPECT_EQ(handle->Status(), AssetStatus::None);
  // Cancelling before the frame means that the factory never runs.
  EXPECT_EQ(factory.calls, 0);

  // A callback may release a handle of the same batch before its turn, and its own handle.
  auto a = catalogue.LoadAssetAsync("Level/A");
  auto b = catalogue.LoadAssetAsync("Level/B");
  // The handles are captured by reference. Capturing a by value would make the handle own itself
  // through its callback, and its count could then not reach zero by dropping pointers.
  a->completed = [&](AssetHandle&) {
    catalogue.Release(b);
    catalogue.Release(a);
  };
  b->completed = [&](AssetHandle&) { called = true; };
  // A runs first, as it was requested first, and releases B before B's callback is due.
  loop.StepFrame();
  EXPECT_FALSE(called);
  EXPECT_EQ(a->Status(), AssetStatus::None);
  EXPECT_EQ(catalogue.LiveTemplateCount(), 0u);
}

TEST_F(CatalogueTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
  auto a = catalogue.LoadAssetAsync("Level/A");
  auto b = catalogue.LoadAssetAsync("Level/B");
  // The throwing callback sits on the earlier request, so bRan shows that the batch goes on after
  // the exception.
  a->completed = [](AssetHandle&) { throw std::runtime_error("boom"); };
  bool bRan = false;
  b->completed = [&](AssetHandle&) { bRan = true; };
  LogCapture log;
  loop.StepFrame();
  EXPECT_TRUE(bRan);
  EXPECT_TRUE(log.Contains("'Level/A' threw: boom"));
}

TEST(CatalogueManifestTest, RefusesPathsOutsideTheContentFolderAndKeepsTheRest) {
  ContentFolder folder;
  TestFactory factory;
  AssetCatalogue catalogue(folder.Content(), factory.Get());
  folder.Write("content/boards/good.json", R"({"name": "Good"})");
  // This file really exists, so the entries pointing at it are refused for their paths and not
  // because nothing is there.
  folder.Write("secret.json", R"({"name": "Secret"})");
  struct Case {
    const char* address;
    // A std::string and not a literal, because the absolute path depends on the temp folder chosen
    // at run time.
    std::string path;
    const char* fragment;
  };
  // DownAndUp would resolve to a file inside the content folder and is refused all the same: the
  // rule is about '..' in the path, not about where it leads.
  const Case bad[] = {
      {"Up", "../secret.json", "contains '..'"},
      {"UpInside", "boards/../../secret.json", "contains '..'"},
      {"DownAndUp", "boards/../boards/good.json", "contains '..'"},
      {"Absolute", (folder.Root() / "secret.json").string(), "is absolute"},
      {"Backslash", "boards\\..\\..\\secret.json", "backslash"},
      {"Empty", "", "is empty"},
      {"Folder", "boards/", "names a folder"},
      {"Dot", ".", "names a folder"},
  };
  std::vector<std::pair<std::string, std::string>> entries = {{"First", "boards/good.json"}};
  for (const Case& c : bad) entries.emplace_back(c.address, c.path);
  entries.emplace_back("First", "boards/other.json");  // listed twice: the first stays
  // A leading "./" is accepted, unlike the bare "." above, which names a folder.
  entries.emplace_back("Last", "./boards/good.json");

  LogCapture log;
  // Returns false as soon as some entry is refused, even though the good entries are kept.
  EXPECT_FALSE(catalogue.LoadManifest(folder.Manifest(entries)));
  EXPECT_EQ(catalogue.Addresses(), (std::vector<std::string>{"First", "Last"}));
  EXPECT_EQ(catalogue.PathOf("First"), "boards/good.json");
  for (const Case& c : bad) {
    SCOPED_TRACE(c.address);
    EXPECT_FALSE(catalogue.Has(c.address));
    bool named = false;
    for (const std::string& m : log.Messages()) {
      // Both parts must appear in the same message; the address in one and the reason in another
      // would not count.
      named |=
          m.find("('" + std::string(c.address) + "')") != std::string::npos && m.find(c.fragment) != std::string::npos;
    }
    EXPECT_TRUE(named) << "no error names the entry and says " << c.fragment;
    // Refused entries are unknown addresses, never paths.
    EXPECT_EQ(catalogue.LoadNow(c.address)->Status(), AssetStatus::Failed);
  }
  EXPECT_TRUE(log.Contains("('First'): the address is listed twice"));
  // With eight bad entries this is 8 + 1 + 8 = 17 lines. Loading "Last" comes afterwards and so is
  // not counted.
  EXPECT_EQ(log.Lines().size(), std::size(bad) + 1 + std::size(bad));  // refusals, the repeat, the failed loads
  EXPECT_EQ(catalogue.LoadNow("Last")->Result()->Name(), "Good");
  // Only "Last" reached the factory; the refused addresses failed before any document was handed
  // over.
  EXPECT_EQ(factory.calls, 1);
}

TEST(CatalogueManifestTest, AMalformedManifestChangesNothing) {
  ContentFolder folder;
  TestFactory factory;
  AssetCatalogue catalogue(folder.Content(), factory.Get());
  // The file kept.json is never written: loading a manifest does not require the listed files to
  // exist.
  ASSERT_TRUE(catalogue.LoadManifest(folder.Manifest({{"Kept", "boards/kept.json"}})));
  // The cases with an unsupported format and with an extra key carry an empty asset list, which
  // would wipe "Kept" if it were applied before the whole manifest had been checked.
  const std::pair<const char*, const char*> cases[] = {
      {"not json", "invalid JSON"},
      {R"([])", "expected an object"},
      {R"({"format": 2, "assets": []})", "unsupported format 2"},
      {R"({"format": 1})", "\"assets\" is missing"},
      {R"({"format": 1, "assets": {}})", "\"assets\" must be an array"},
      {R"({"format": 1, "assets": [], "extra": 1})", "unknown key \"extra\""},
  };
  for (const auto& [text, fragment] : cases) {
    SCOPED_TRACE(text);
    LogCapture log;
    // The file lies beside the content folder, so the manifest itself, unlike the assets it lists,
    // may be outside it.
    EXPECT_FALSE(catalogue.LoadManifest(folder.Write("bad-manifest.json", text)));
    EXPECT_TRUE(log.Contains(fragment));
    EXPECT_EQ(catalogue.Addresses(), std::vector<std::string>{"Kept"});
  }
  LogCapture log;
  EXPECT_FALSE(catalogue.LoadManifest(folder.Root() / "no-such-manifest.json"));
  EXPECT_TRUE(log.Contains("file not found"));
  EXPECT_TRUE(catalogue.Has("Kept"));
}

}  // namespace
}  // namespace engine
