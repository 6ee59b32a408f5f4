// The rules every preferences store keeps, run against each implementation. For the SQLite store
// each check also runs again after closing and reopening the file, so the values must come back
// from disk with the same types and bits, not just from the in-memory copy.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePrefs.h"
#include "tests/engine/prefs/TempDir.h"

namespace engine {
namespace {

using namespace std::string_literals;

template <typename Store>
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(); }

  void TearDown() override {
    // Ordinary use never warns: a warning here would mean a value did not come back as written.
    for (const auto& [level, text] : log_.Lines()) {
      EXPECT_LT(level, LogLevel::Warning) << text;
    }
  }

  Prefs& prefs() { return *prefs_; }

  // Runs `check` on the live store and, for a store on disk, again after a close and reopen.
  template <typename Check>
  void CheckLiveAndReopened(Check check) {
    {
      SCOPED_TRACE("live store");
      check(prefs());
    }
    if constexpr (std::is_same_v<Store, SqlitePrefs>) {
      prefs_.reset();
      Open();
      SCOPED_TRACE("reopened store");
      check(prefs());
    }
  }

 private:
  void Open() {
    if constexpr (std::is_same_v<Store, SqlitePrefs>) {
      auto store = SqlitePrefs::Open(dir_ / "prefs.db");
      ASSERT_TRUE(store->IsPersistent());
      prefs_ = std::move(store);
    } else {
      prefs_ = std::make_unique<Store>();
    }
  }

  LogCapture log_;
  test::TempDir dir_;
  std::unique_ptr<Prefs> prefs_;
};

using Stores = ::testing::Types<MemoryPrefs, SqlitePrefs>;
TYPED_TEST_SUITE(PrefsTest, Stores);

TYPED_TEST(PrefsTest, AbsentKeyReadsTheNamedDefaultAndStaysAbsent) {
  this->prefs().SetInt("other", 1);
  this->CheckLiveAndReopened([](Prefs& prefs) {
    EXPECT_EQ(prefs.GetInt("missing"), 0);
    EXPECT_EQ(prefs.GetInt("missing", -7), -7);
    EXPECT_EQ(prefs.GetFloat("missing"), 0.0f);
    EXPECT_EQ(prefs.GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(prefs.GetString("missing"), "");
    EXPECT_EQ(prefs.GetString("missing", "fallback"), "fallback");
    EXPECT_FALSE(prefs.HasKey("missing"));  // reading must not create the key
  });
}

TYPED_TEST(PrefsTest, EachTypeReadsBackAsWritten) {
  const std::vector<int32_t> ints = {
      0, 1, -1, 1000000, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
  const std::vector<std::string> strings = {
      "Ann", "", " padded ", "line\nbreak", "tab\tand\"quote'", std::string(70000, 'x')};
  Prefs& prefs = this->prefs();
  for (size_t i = 0; i < ints.size(); ++i) prefs.SetInt("int" + std::to_string(i), ints[i]);
  for (size_t i = 0; i < strings.size(); ++i)
    prefs.SetString("str" + std::to_string(i), strings[i]);
  prefs.SetInt("overwritten", 5);
  prefs.SetInt("overwritten", 6);
  prefs.SetString("overwrittenText", "a long first value");
  prefs.SetString("overwrittenText", "short");

  this->CheckLiveAndReopened([&](Prefs& prefs) {
    for (size_t i = 0; i < ints.size(); ++i) {
      EXPECT_EQ(prefs.GetInt("int" + std::to_string(i), 12345), ints[i]) << i;
    }
    for (size_t i = 0; i < strings.size(); ++i) {
      // The default differs from every stored value, so an empty string must read as "".
      EXPECT_EQ(prefs.GetString("str" + std::to_string(i), "default"), strings[i]) << i;
    }
    EXPECT_EQ(prefs.GetInt("overwritten"), 6);
    EXPECT_EQ(prefs.GetString("overwrittenText"), "short");
  });
}

TYPED_TEST(PrefsTest, ValueOfAnotherTypeReadsAsTheDefault) {
  // Values that would convert cleanly, so that a converting store is caught.
  Prefs& prefs = this->prefs();
  prefs.SetInt("int", 3);
  prefs.SetFloat("float", 2.0f);
  prefs.SetString("string", "42");
  this->CheckLiveAndReopened([](Prefs& prefs) {
    EXPECT_EQ(prefs.GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("int", "d"), "d");
    EXPECT_EQ(prefs.GetInt("float", -1), -1);
    EXPECT_EQ(prefs.GetString("float", "d"), "d");
    EXPECT_EQ(prefs.GetInt("string", -1), -1);
    EXPECT_EQ(prefs.GetFloat("string", -1.0f), -1.0f);
    for (const char* key : {"int", "float", "string"}) EXPECT_TRUE(prefs.HasKey(key)) << key;
  });
}

TYPED_TEST(PrefsTest, WritingAnotherTypeReplacesValueAndType) {
  enum class Kind { Int, Float, String };
  struct Step {
    Kind kind;
    int32_t i;
    float f;
    const char* s;
  };
  // Every transition between the three types, ending on each of them in turn.
  const std::vector<Step> steps = {{Kind::Int, 7, 0, ""},     {Kind::Float, 0, 1.5f, ""},
                                   {Kind::String, 0, 0, "x"}, {Kind::Int, -2, 0, ""},
                                   {Kind::String, 0, 0, "y"}, {Kind::Float, 0, -3.25f, ""},
                                   {Kind::Int, 9, 0, ""}};
  for (size_t n = 0; n < steps.size(); ++n) {
    SCOPED_TRACE("after step " + std::to_string(n));
    const Step& step = steps[n];
    switch (step.kind) {
      case Kind::Int:
        this->prefs().SetInt("key", step.i);
        break;
      case Kind::Float:
        this->prefs().SetFloat("key", step.f);
        break;
      case Kind::String:
        this->prefs().SetString("key", step.s);
        break;
    }
    this->CheckLiveAndReopened([&](Prefs& prefs) {
      EXPECT_EQ(prefs.GetInt("key", -100), step.kind == Kind::Int ? step.i : -100);
      EXPECT_EQ(prefs.GetFloat("key", -100.0f), step.kind == Kind::Float ? step.f : -100.0f);
      EXPECT_EQ(prefs.GetString("key", "none"), step.kind == Kind::String ? step.s : "none");
    });
  }
}

TYPED_TEST(PrefsTest, DeleteKeyAndDeleteAll) {
  Prefs& prefs = this->prefs();
  prefs.SetInt("a", 1);
  prefs.SetFloat("b", 2.0f);
  prefs.SetString("c", "3");
  prefs.DeleteKey("b");
  prefs.DeleteKey("never-set");  // harmless
  this->CheckLiveAndReopened([](Prefs& prefs) {
    EXPECT_TRUE(prefs.HasKey("a"));
    EXPECT_FALSE(prefs.HasKey("b"));
    EXPECT_EQ(prefs.GetFloat("b", 9.0f), 9.0f);
    EXPECT_EQ(prefs.GetString("c"), "3");
  });

  this->prefs().DeleteAll();
  this->prefs().Save();
  this->CheckLiveAndReopened([](Prefs& prefs) {
    for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(prefs.HasKey(key)) << key;
    EXPECT_EQ(prefs.GetInt("a", -1), -1);
  });

  // The store keeps working after being emptied, and a deleted key can come back as another type.
  this->prefs().SetString("a", "back");
  this->CheckLiveAndReopened([](Prefs& prefs) {
    EXPECT_EQ(prefs.GetString("a"), "back");
    EXPECT_EQ(prefs.GetInt("a", -1), -1);
  });
}

TYPED_TEST(PrefsTest, FloatsKeepEveryBit) {
  const std::vector<uint32_t> patterns = {
      std::bit_cast<uint32_t>(0.1f),
      std::bit_cast<uint32_t>(1.0f / 3.0f),
      0x807fffffu,  // the largest negative subnormal
      std::bit_cast<uint32_t>(-0.0f),
      std::bit_cast<uint32_t>(std::numeric_limits<float>::denorm_min()),
      std::bit_cast<uint32_t>(std::numeric_limits<float>::min()),
      std::bit_cast<uint32_t>(std::numeric_limits<float>::max()),
      std::bit_cast<uint32_t>(-std::numeric_limits<float>::max()),
      std::bit_cast<uint32_t>(std::numeric_limits<float>::infinity()),
      std::bit_cast<uint32_t>(-std::numeric_limits<float>::infinity()),
      0x7fc00000u,  // the quiet NaN
      0xffc12345u,  // a negative NaN with a payload
      0x7f800001u,  // a signalling NaN
  };
  for (size_t i = 0; i < patterns.size(); ++i) {
    this->prefs().SetFloat("f" + std::to_string(i), std::bit_cast<float>(patterns[i]));
  }
  this->CheckLiveAndReopened([&](Prefs& prefs) {
    for (size_t i = 0; i < patterns.size(); ++i) {
      const float value = prefs.GetFloat("f" + std::to_string(i), 12345.0f);
      EXPECT_EQ(std::bit_cast<uint32_t>(value), patterns[i])
          << std::hex << "pattern 0x" << patterns[i];
    }
  });
}

TYPED_TEST(PrefsTest, KeysAndStringsAreTakenAsBytes) {
  struct Case {
    std::string key;
    std::string value;
  };
  const std::vector<Case> cases = {
      {"", "the empty key"},
      {"Key", "differs from key by case"},
      {"key", "lower case"},
      {"key ", "trailing space"},
      {"уровень", "Привет, мир"},
      {"🚗", "車 🚦 ünïcödé"},
      {"a'); DROP TABLE prefs; --", "'; DELETE FROM prefs; --"},
      {"nul\0inside"s, "value\0with\0nuls"s},
      {"nul", "must not collide with the key above"},
      {std::string(1000, 'k'), "a long key"},
  };
  for (const Case& c : cases) this->prefs().SetString(c.key, c.value);
  this->CheckLiveAndReopened([&](Prefs& prefs) {
    for (const Case& c : cases) {
      EXPECT_EQ(prefs.GetString(c.key, "absent"), c.value) << c.key;
    }
    // A default-constructed view (null data pointer) names the same empty key.
    EXPECT_EQ(prefs.GetString(std::string_view{}), "the empty key");
  });

  this->prefs().SetInt(std::string_view{}, 5);
  this->prefs().DeleteKey("key");
  this->CheckLiveAndReopened([](Prefs& prefs) {
    EXPECT_EQ(prefs.GetInt(""), 5);
    EXPECT_FALSE(prefs.HasKey("key"));
    EXPECT_TRUE(prefs.HasKey("Key"));
    EXPECT_TRUE(prefs.HasKey("a'); DROP TABLE prefs; --"));
  });
}

}  // namespace
}  // namespace engine
