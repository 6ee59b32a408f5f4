/*
 * Keeps the channels and the pending notifications in two lists, read from the file by the
 * constructor and written back whole after every change. A channel has to be registered, or read
 * from the file, before a notification can be sent to it. Calls that throw do so before they touch
 * a list, so memory and file stay as they were. Trouble with the file is logged and the lists in
 * memory go on being used.
 */
#include "platform/NotificationScheduler.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/log/Log.h"
#include "platform/Platform.h"

namespace platform {

NotificationScheduler::NotificationScheduler(Platform& platform, NotificationConfig config,
                                             std::optional<std::filesystem::path> file)
    : platform_(&platform), config_(std::move(config)), file_(std::move(file)) {
  Load();
}

void NotificationScheduler::Tell(const char* action, const std::string& detail) {
  platform_->observer().OnService("notification", action, detail);
}

bool NotificationScheduler::RequestPermission(const std::string& /*permission*/) {
  // Only the exact text "granted" grants. The answer is not stored, and SendNotification does not
  // consult it.
  const bool granted = config_.permission == "granted";
  Tell("permission", granted ? "granted" : "denied");
  return granted;
}

// A known id is overwritten in place and keeps its position; a new one goes to the end.
void NotificationScheduler::RegisterChannel(const Channel& channel) {
  bool replaced = false;
  for (Channel& c : channels_) {
    if (c.id == channel.id) {
      c = channel;
      replaced = true;
    }
  }
  if (!replaced) channels_.push_back(channel);
  Tell("channel", channel.id);
  Save();
}

void NotificationScheduler::CancelAll() {
  if (config_.fail == "cancel") throw std::runtime_error("the system refused to cancel the notifications");
  // Channels stay registered, so sending can go on without registering them again.
  pending_.clear();
  Tell("cancelled");
  Save();
}

void NotificationScheduler::SendNotification(const Notification& notification) {
  if (config_.fail == "send") throw std::runtime_error("the system refused the notification");
  bool known = false;
  for (const Channel& c : channels_) known = known || c.id == notification.channel;
  if (!known) throw std::runtime_error("no notification channel \"" + notification.channel + "\"");
  // The replacement goes to the end: with 1, 2, 3 pending, sending 2 again leaves 1, 3, 2.
  std::erase_if(pending_, [&](const Notification& n) { return n.id == notification.id; });
  pending_.push_back(notification);
  std::ostringstream detail;
  detail << notification.id << " at " << FormatIsoUtc(notification.fireTime);
  // A repeat of 86400 adds "every 86400 s"; with 0 the detail ends at the fire time.
  if (notification.repeatSeconds > 0) detail << " every " << notification.repeatSeconds << " s";
  Tell("scheduled", detail.str());
  Save();
}

void NotificationScheduler::Load() {
  if (!file_) return;
  std::error_code ec;
  // With the error code this call does not throw: a path that cannot be examined counts as no
  // file.
  if (!std::filesystem::exists(*file_, ec)) return;
  std::ifstream in(*file_);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  const std::optional<engine::Json> root = engine::ParseJson(text.str(), &error);
  // A file that does not read is left alone: the phone's list starts empty for this run.
  auto refuse = [&](const std::string& why) {
    engine::LogWarning("platform: " + file_->filename().string() + " is ignored: " + why);
    channels_.clear();
    pending_.clear();
  };
  if (!root || !root->is_object()) return refuse(root ? "not an object" : error);
  try {
    // A missing list reads as empty, but a missing or wrongly typed field inside an entry throws,
    // and the catch below then refuses the whole file.
    for (const engine::Json& c : root->value("channels", engine::Json::array())) {
      channels_.push_back({c.at("id").get<std::string>(), c.at("name").get<std::string>(),
                           c.at("description").get<std::string>(), c.at("importance").get<int>()});
    }
    for (const engine::Json& n : root->value("pending", engine::Json::array())) {
      Notification p;
      p.id = n.at("id").get<int32_t>();
      p.channel = n.at("channel").get<std::string>();
      p.title = n.at("title").get<std::string>();
      p.text = n.at("text").get<std::string>();
      const std::optional<int64_t> fire = ParseIsoUtc(n.at("fireTime").get<std::string>());
      // One bad time drops everything, including the channels and notifications already read, so a
      // half-read list is not kept.
      if (!fire) return refuse("a fire time is not an ISO-8601 UTC time");
      p.fireTime = *fire;
      p.repeatSeconds = n.at("repeatSeconds").get<int64_t>();
      pending_.push_back(p);
    }
  } catch (const std::exception& e) {
    refuse(e.what());
  }
}

void NotificationScheduler::Save() const {
  if (!file_) return;
  engine::Json root = engine::Json::object();
  root["version"] = 1;
  engine::Json channels = engine::Json::array();
  for (const Channel& c : channels_) {
    channels.push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
  }
  root["channels"] = channels;
  engine::Json pending = engine::Json::array();
  for (const Notification& n : pending_) {
    // The keys must match those Load asks for with `at`, or the next launch refuses the file. The
    // fire time is written as UTC text, which Load parses back to seconds.
    pending.push_back({{"id", n.id},
                       {"channel", n.channel},
                       {"title", n.title},
                       {"text", n.text},
                       {"fireTime", FormatIsoUtc(n.fireTime)},
                       {"repeatSeconds", n.repeatSeconds}});
  }
  root["pending"] = pending;
  // Through a side file renamed over the old one: a run killed mid-write keeps the last list.
  const std::filesystem::path side = file_->string() + ".new";
  {
    // The inner block closes the stream before the rename, so the text is flushed and the side
    // file is no longer open when it is moved.
    std::ofstream out(side, std::ios::trunc);
    out << root.dump(2) << "\n";
    if (!out) {
      engine::LogWarning("platform: cannot write " + side.string());
      // Leaves before the rename, so the old file stays in place.
      return;
    }
  }
  // The error code keeps a failed rename from throwing into the caller, whose change already
  // stands in memory.
  std::error_code ec;
  std::filesystem::rename(side, *file_, ec);
  if (ec) engine::LogWarning("platform: cannot replace " + file_->string() + ": " + ec.message());
}

}  // namespace platform
