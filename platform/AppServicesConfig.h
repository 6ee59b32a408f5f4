#pragma once
// How the phone's app services answer in one run: the review sheet ("review"), the app-update
// service ("appUpdate"), local notifications ("notifications") and the screen's orientation
// ("screen") of a platform file. Every key is optional and unknown keys are refused, as in the
// rest of the platform file; the defaults are a healthy phone running the latest version.

#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace platform {

struct ReviewSheetConfig {
  // How the request for review information answers: "ok" or "fail" (with requestError).
  std::string request = "ok";
  std::string requestError = "PlayStoreNotFound";
  double requestLatency = 0.3;  // seconds
  // One answer per launch, in order, then "shown": "shown" (the sheet is up for sheetSeconds and
  // takes focus), "refused" (the store declines to show it; the launch still reports success, as
  // the real service does once its quota is spent) or "error" (launchError).
  std::vector<std::string> launches;
  std::string launchError = "ReviewFlowFailed";
  double launchLatency = 0.2;  // seconds from the launch to the sheet opening (or the answer)
  double sheetSeconds = 2.0;   // seconds a shown sheet stays up, headless
};

struct AppUpdateConfig {
  // The update information: "ok" or "error" (errorCode).
  std::string info = "ok";
  bool available = false;  // an update is in the store; without one a start fails "UpdateUnavailable"
  int stalenessDays = 0;   // days since the update appeared (0..3650)
  int priority = 0;        // the update's priority, 0..5
  // How starting a (flexible) update answers when one is available: "ok" or "error" (errorCode).
  std::string start = "ok";
  // How completing answers: "error" (errorCode; e.g. no download is ready) or "install" (the app
  // installs the update and restarts: the run ends).
  std::string complete = "error";
  std::string errorCode = "InternalError";
  double latency = 0.5;  // seconds until each of the three requests answers
};

struct NotificationConfig {
  std::string permission = "granted";  // the answer to the permission request: "granted" or "denied"
  // A call that throws, to script failures: "none", "cancel" (cancelling all) or "send".
  std::string fail = "none";
};

struct AppServicesConfig {
  ReviewSheetConfig review;
  AppUpdateConfig appUpdate;
  NotificationConfig notifications;
  // "portrait" (default), "portraitUpsideDown", "landscapeLeft" or "landscapeRight".
  std::string orientation = "portrait";
};

// Reads the "review", "appUpdate", "notifications" and "screen" blocks of a platform file's top
// level (other keys are left alone). False with a one-line reason naming the key path on a fault.
bool ParseAppServicesConfig(const engine::Json& root, AppServicesConfig& out, std::string* error);

}  // namespace platform
