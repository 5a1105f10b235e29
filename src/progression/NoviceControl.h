#pragma once
// The novice guide's overlay and step counter. A dimming mask covers the screen except for a
// hole around the highlighted spot; a speech panel with an arrow explains the spot; the tap
// target "Draw" lies exactly over the hole, so only a tap inside the hole reaches the step's
// handler, and the handler does what the tapped object would (take the order, pick up the
// money, call customers) and moves the guide on. A tap on the mask elsewhere is swallowed.
//
// Each step is started by the component that owns the highlighted object when the counter
// has that step's value: a customer showing its order (1), the money it drops (2), the money
// picked up (3), the main panel's solicit (4) and task (5) steps. The counter is not saved:
// IsGuide is set at the welcome, so a restart in the middle of the guide ends it.

#include <array>
#include <functional>
#include <string>

#include "base/Vec3.h"
#include "engine/Image.h"
#include "engine/MaskHole.h"
#include "engine/Text.h"
#include "framework/MsgRoles.h"
#include "framework/SingletonMono.h"

class NoviceControl : public Common::SingletonMono<NoviceControl>, public IMsgSender {
  SNACK_COMPONENT(NoviceControl)
 public:
  static constexpr const char* kPrefab = "Prefabs/NoviceControl";
  static constexpr float kMaskAlpha = 0.6f;
  static constexpr int kLastStep = 5;
  static constexpr float kCanvasWidth = 720;
  static const std::array<std::string, 5> Tipstex3;

  engine::Handle<engine::Text> GuideText;
  engine::Handle<engine::Node> Guide;
  engine::Handle<engine::Image> Maskimage;
  engine::Handle<engine::Node> Draw;
  engine::Handle<engine::Node> Bottom, Top;
  int32_t noviceindex = 0;

  bool WantsUpdate() const override { return false; }

  int32_t NoviceIndex() const { return noviceindex; }
  // Stores the counter and sends "newer_guide" + the new value.
  void SetNoviceIndex(int32_t value);

  void InitNovice();
  // One step: the panel at `panelAt` (world), arrow 1 = bottom, 2 = top, the bottom arrow
  // moved right by `arrowShift` world units unless it is -1, the step's text, the hole around
  // `target` (world) of `holeSize` canvas units, and `handler` waiting for a tap in the hole.
  void StartNovice(base::Vec3 target, base::Vec3 panelAt, int step, int arrow, float arrowShift,
                   std::function<void()> handler, base::Vec2 holeSize);
  // Drops the waiting handler.
  void CancellNovice();
  void SetGuideText(int step);
  void OpenMask(bool activateOnly);
  void CloseMask(bool deactivateOnly);
  // The last step's handler: the two free customers, the crowd restarted, the farewell.
  void CloseNovice();
  // A tap on "Draw": the waiting handler runs once.
  void OnDrawClicked();

  bool isNovice() const;
  bool HasHandler() const { return static_cast<bool>(mHandler); }
  // The guide running at all: the welcome was closed and the end not reached.
  static bool Running();

  // Creates the overlay under the root UI node "Canvas" (or finds the one there).
  static NoviceControl* Create();

 private:
  std::function<void()> mHandler;
  base::Vec3 mBottomHome, mTopHome;
  bool mBottomHomeSet = false, mTopHomeSet = false;
};
