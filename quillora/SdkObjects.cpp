#include "quillora/SdkObjects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "quillora/AdmobBanners.h"
#include "quillora/AdmobRVInter.h"
#include "quillora/BridgeKeys.h"
#include "quillora/ByteBrewHelper.h"
#include "quillora/InterestitialsManager.h"
#include "quillora/MaxBanners.h"
#include "quillora/OpenAdsManager.h"
#include "quillora/QualityAdjuster.h"
#include "quillora/Quillora.h"
#include "quillora/Quillora_AppsFlyer.h"
#include "quillora/RVManager.h"

namespace quillora {

engine::GameObject& CreateSdkObjects(engine::Scene& scene) {
  engine::GameObject& root = scene.CreateObject("Quillora");
  Quillora& facade = root.AddComponent<Quillora>();

  // The cover behind an app-open ad while it is requested and shown: it hides the start scene
  // (and any menu behind it) so the ad never appears over a half-drawn screen.
  engine::GameObject& cover = root.AddChild("OpenAdBG");
  engine::Canvas& canvas = cover.AddComponent<engine::Canvas>();
  canvas.sortingOrder = 900;
  engine::GameObject& shade = cover.AddChild("Shade");
  shade.AddComponent<engine::RectTransform>().Stretch();
  shade.AddComponent<engine::Image>().color = {0.06f, 0.07f, 0.1f, 1.0f};
  engine::GameObject& label = cover.AddChild("Label");
  label.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {400, 60});
  engine::Text& text = label.AddComponent<engine::Text>();
  text.text = "Loading…";
  text.fontSize = 30;
  text.color = {1.0f, 1.0f, 1.0f, 0.7f};
  cover.SetActive(false);
  facade.OpenAdBG = &cover;

  // The carrier of the rewarded-interstitial manager, switched on when AdMob serves that format.
  engine::GameObject& rvInter = root.AddChild("RVInterObj");
  rvInter.AddComponent<AdmobRVInter>();
  rvInter.SetActive(false);
  facade.RVInterObj = &rvInter;

  // The two analytics bridges, switched on once the main menu is active. Their account keys are
  // settings of the deployment (BridgeKeys), never part of the scene.
  const BridgeKeys& keys = BridgeKeys::Current();
  facade.EnableByteBrew = true;
  facade.EnableAppsflyer = true;
  facade.AppsFlyerID = keys.appsFlyerDevKey;
  facade.ItunesID = keys.appsFlyerAppId;
  engine::GameObject& byteBrew = root.AddChild("ByteBrewHelper");
  byteBrew.AddComponent<ByteBrewHelper>();
  byteBrew.SetActive(false);
  facade.ByteBrewHelperObj = &byteBrew;
  engine::GameObject& appsFlyer = root.AddChild("AppsFlyer");
  appsFlyer.AddComponent<Quillora_AppsFlyer>();
  appsFlyer.SetActive(false);
  facade.AppsFlyerObj = &appsFlyer;

  scene.CreateObject("OpenAdsManager").AddComponent<OpenAdsManager>();
  scene.CreateObject("InterestitialsManager").AddComponent<InterestitialsManager>();
  scene.CreateObject("RVManager").AddComponent<RVManager>();
  scene.CreateObject("AdmobBanners").AddComponent<AdmobBanners>();
  scene.CreateObject("MaxBanners").AddComponent<MaxBanners>();
  scene.CreateObject("QualityAdjuster").AddComponent<QualityAdjuster>();
  return root;
}

}  // namespace quillora
