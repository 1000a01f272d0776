/*
 * Builds animator states from closures instead of stored keyframes. A function here fills an
 * eng::AnimClip with a length, an apply callback and sometimes a loop flag or timed events, then
 * registers it under a name with AddState. The apply callbacks take the clip time in seconds and
 * write absolute poses worked out from it, so a skipped frame leaves no error behind. Captured
 * targets are held as eng::ObjectRef or eng::Ref and checked for null at each use. The body and
 * transition clips also call back into gameplay part-way through.
 */
#include "content/Animations.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "game/gameplay/BodySnakeManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/gameplay/TrasitionManager.h"

namespace content {

namespace {
// The clamp keeps a time past the clip's end at the resting value; without it the sine would turn
// negative and push the pose the wrong way. Bump(0.5) is 1, the peak.
float Bump(float t) {
  return std::sin(std::clamp(t, 0.0f, 1.0f) * eng::kPi);
}  // 0 -> 1 -> 0

// Touches only the alpha, so the sprite's tint survives, and passes over objects without a sprite
// renderer.
void SetAlpha(eng::GameObject& o, float a) {
  if (auto* r = o.GetComponent<eng::SpriteRenderer>()) r->color.a = a;
}
}  // namespace

// The four clips share one pose closure that sets the whole scale, so whichever state plays
// replaces the pose the last one left.
void AddHeadStates(eng::Animator& anim, eng::GameObject* head) {
  eng::ObjectRef ref(head);
  auto pose = [ref](float sx, float sy) {
    if (eng::GameObject* h = ref.Get()) h->SetLocalScale({sx, sy, 1});
  };
  eng::AnimClip move;
  move.length = 0.3f;
  move.loop = true;
  move.apply = [pose](eng::GameObject&, float t) {
    // The axes move in opposite directions: at t = 0.075 the wobble peaks at 0.05, giving a scale
    // of 1.05 by 0.95. A full sine period per clip length keeps the loop free of jumps.
    float w = std::sin(t / 0.3f * 2 * eng::kPi) * 0.05f;
    pose(1 + w, 1 - w);
  };
  anim.AddState("HeadMove", move);
  eng::AnimClip idle;
  idle.length = 1.6f;
  idle.loop = true;
  idle.apply = [pose](eng::GameObject&, float t) {
    float w = std::sin(t / 1.6f * 2 * eng::kPi) * 0.025f;
    pose(1 + w, 1 + w);
  };
  anim.AddState("Head_Idle", idle);
  eng::AnimClip punch;
  punch.length = 0.28f;
  punch.apply = [pose](eng::GameObject&, float t) {
    // The divisor must equal the clip length so that the pose ends back at scale 1. Half-way, at
    // 0.14 s, the head is 0.75 wide and 1.2 tall.
    float b = Bump(t / 0.28f);
    pose(1 - 0.25f * b, 1 + 0.2f * b);
  };
  anim.AddState("Head_Punch", punch);
  eng::AnimClip eat;
  eat.length = 0.22f;
  eat.apply = [pose](eng::GameObject&, float t) {
    float b = Bump(t / 0.22f);
    pose(1 + 0.18f * b, 1 + 0.18f * b);
  };
  anim.AddState("Head_Eat", eat);
}

void AddTongueStates(eng::Animator& anim, eng::GameObject* tongue) {
  eng::ObjectRef ref(tongue);
  eng::AnimClip flick;
  flick.length = 3.2f;
  flick.loop = true;
  flick.apply = [ref](eng::GameObject&, float t) {
    eng::GameObject* g = ref.Get();
    if (!g) return;
    // Two quick flicks at the start of every cycle, then still.
    float s = 0;
    // The sine crosses zero at 0, 0.25 and 0.5 s, with peaks at 0.125 and 0.375 s. Without fabs
    // the second flick would have a negative scale and come out mirrored.
    if (t < 0.5f) s = std::fabs(std::sin(t / 0.25f * eng::kPi));
    g->SetLocalScale({s, 1, 1});
  };
  // Keep this in step with the cut-off in apply, the moment from which the scale stays 0.
  flick.restsFrom = 0.5f;  // drawn in until the cycle ends
  anim.AddState("Tongue", flick);
  anim.defaultState = "Tongue";
}

void AddBodySwellStates(eng::Animator& anim, eng::GameObject* body, game::BodySnakeManager* segment) {
  eng::ObjectRef ref(body);
  eng::Ref<game::BodySnakeManager> seg(segment);
  for (const char* name : {"Scale_Body_0", "Scale_Body_1"}) {
    eng::AnimClip c;
    c.length = 0.18f;
    c.apply = [ref](eng::GameObject&, float t) {
      if (eng::GameObject* b = ref.Get()) {
        float s = 1 + 0.28f * Bump(t / 0.18f);
        b->SetLocalScale({s, s, 1});
      }
    };
    // Fires on the way up, before this segment's own peak of 1.28 at 0.09 s, so the call goes out
    // while the swell is still growing.
    c.events.push_back({0.05f, [seg] {
                          if (auto* s = seg.Get()) s->ScaleBodyNext();
                        }});
    anim.AddState(name, c);
  }
}

void AddFoodIconStates(eng::Animator& anim, eng::GameObject* icon, game::BodySnakeManager* segment,
                       std::vector<const eng::Sprite*> icons) {
  eng::ObjectRef ref(icon);
  eng::Ref<game::BodySnakeManager> seg(segment);
  constexpr float kPop = 0.22f;
  eng::AnimClip shown;
  // Held for as long as the icon shows (a snake is gone long before the hour is up).
  shown.length = 3600;
  // The engine's transform clock when the icon was last set upright at its full size (0: not yet).
  uint64_t settledAt = 0;
  // The lambda is mutable because settledAt lives in the closure and must carry over from one call
  // to the next.
  shown.apply = [ref, seg, icons = std::move(icons), settledAt](eng::GameObject&, float t) mutable {
    eng::GameObject* g = ref.Get();
    if (!g) return;
    // Chosen before the early return below, so a change of the snake's colour still reaches an
    // icon that has finished popping.
    if (auto* r = g->GetComponent<eng::SpriteRenderer>()) {
      const game::SnakeManager* snake = seg.Get() ? seg.Get()->snakeParent : nullptr;
      int c = snake ? static_cast<int>(snake->snakeColor) : 0;
      if (c < 0 || c >= static_cast<int>(icons.size())) c = 0;  // NoColor shows the first skin's food
      if (!icons.empty()) r->sprite = icons[static_cast<size_t>(c)];
    }
    // Out of nothing to a little over full size and back.
    float k = std::clamp(t / kPop, 0.0f, 1.0f);
    // Popped, and nothing on its chain moved since it was set upright at full size: setting it so
    // again would write the very same values.
    if (k == 1 && settledAt != 0 && eng::Animator::leavesRestPoses && !g->MovedSince(settledAt)) return;
    // Both branches meet at 1.2 when k is 0.6: k = 0.3 gives 0.6, k = 0.8 gives 1.1 and k = 1
    // gives exactly 1.
    float s = k < 0.6f ? 1.2f * (k / 0.6f) : 1.2f - 0.2f * ((k - 0.6f) / 0.4f);
    g->SetLocalScale({s, s, 1});
    g->SetRotation(eng::Quat::Identity());
    // Read after the two setters, so that the icon's own writes are not taken for later movement.
    // Zero during the pop keeps the shortcut off.
    settledAt = k == 1 ? g->GetEngine().TransformClock() : 0;
  };
  anim.AddState("Shown", shown);
  anim.defaultState = "Shown";
}

void AddTransitionStates(eng::Animator& anim, eng::GameObject* bg, game::TrasitionManager* manager,
                         float viewHeight) {
  eng::ObjectRef ref(bg);
  eng::Ref<game::TrasitionManager> tm(manager);
  constexpr float kCover = 0.35f, kLength = 0.7f;
  eng::AnimClip c;
  c.length = kLength;
  c.apply = [ref, viewHeight](eng::GameObject&, float t) {
    eng::GameObject* b = ref.Get();
    if (!b) return;
    // Slides down from above, covers, then slides on down and away.
    float y;
    if (t <= kCover) {
      float k = t / kCover;
      // Smoothstep easing: with a viewHeight of 10, t = 0.175 gives k = 0.5 and y = 5. Both halves
      // reach y = 0 at kCover with no speed, so the overlay is at rest when the event fires.
      y = viewHeight * (1 - k * k * (3 - 2 * k));
    } else {
      float k = (t - kCover) / (kLength - kCover);
      y = -viewHeight * (k * k * (3 - 2 * k));
    }
    if (t >= kLength) y = viewHeight * 2;  // parked out of view
    b->SetLocalPosition({0, y, 0});
  };
  c.events.push_back({kCover, [tm] {
                        if (auto* m = tm.Get()) m->PauseAnim();
                      }});
  anim.AddState("transitions1", c);
  // The default state, parked at the same height where "transitions1" ends, so the overlay stays
  // off screen until a transition plays.
  eng::AnimClip hidden;
  hidden.length = 0.01f;
  hidden.apply = [ref, viewHeight](eng::GameObject&, float) {
    if (eng::GameObject* b = ref.Get()) b->SetLocalPosition({0, viewHeight * 2, 0});
  };
  anim.AddState("Hidden", hidden);
  anim.defaultState = "Hidden";
}

void AddBeltStates(eng::Animator& anim, eng::GameObject* track) {
  eng::ObjectRef ref(track);
  eng::AnimClip run;
  run.length = 1.0f;
  run.loop = true;
  // A shift of 1 is one whole tile, so the loop's jump back to 0 cannot be seen. A new length or
  // speed must still end on a whole number of tiles.
  run.apply = [ref](eng::GameObject&, float t) {
    if (eng::GameObject* g = ref.Get())
      if (auto* r = g->GetComponent<eng::SpriteRenderer>()) r->offset.x = t;  // one tile a second, leftward
  };
  anim.AddState("Run", run);
  anim.defaultState = "Run";
}

// Scale and spin go to obj, while the fade goes to the object handed to the callback and its
// children. The length divides the clip time, so it must be above zero.
void AddBurstStates(eng::Animator& anim, eng::GameObject* obj, float length, float fromScale, float toScale,
                    float rise, float spin) {
  eng::ObjectRef ref(obj);
  eng::AnimClip c;
  c.length = length;
  c.apply = [=](eng::GameObject& o, float t) {
    float k = std::clamp(t / length, 0.0f, 1.0f);
    // Fast at first, then slowing: at k = 0.5 ease is 0.75, so a burst from 0.5 to 1.5 is already
    // at 1.25. The fade waits until k = 0.6 and is half done at 0.8.
    float ease = 1 - (1 - k) * (1 - k);
    float s = fromScale + (toScale - fromScale) * ease;
    if (eng::GameObject* g = ref.Get()) {
      g->SetLocalScale({s, s, 1});
      g->SetLocalEulerAngles({0, 0, spin * k});
      (void)rise;
    }
    SetAlpha(o, k < 0.6f ? 1.0f : 1 - (k - 0.6f) / 0.4f);
    for (eng::GameObject* child : o.Children()) SetAlpha(*child, k < 0.6f ? 1.0f : 1 - (k - 0.6f) / 0.4f);
  };
  anim.AddState("Play", c);
  anim.defaultState = "Play";
}

void AddStoneStates(eng::Animator& anim, eng::GameObject* /*obj*/) {
  eng::AnimClip c;
  c.length = 0.55f;
  c.apply = [](eng::GameObject& o, float t) {
    float k = std::clamp(t / 0.55f, 0.0f, 1.0f);
    // Counted at each call; with no children the loop is skipped, and so is the division by n.
    int n = o.ChildCount();
    for (int i = 0; i < n; ++i) {
      eng::GameObject* chip = o.Child(i);
      // Spreads the chips evenly round a circle with a small turn: four chips leave at 27, 117,
      // 207 and 297 degrees.
      float a = (i + 0.3f) / n * 2 * eng::kPi;
      float d = 0.8f * (1 - (1 - k) * (1 - k));
      // The spread slows towards 0.8 while the k * k term pulls the chips down ever faster, like a
      // fall.
      chip->SetLocalPosition({std::cos(a) * d, std::sin(a) * d - 0.6f * k * k, 0});
      chip->SetLocalEulerAngles({0, 0, 360 * k * (i % 2 ? 1 : -1)});
      SetAlpha(*chip, 1 - k * k);
    }
  };
  anim.AddState("Play", c);
  anim.defaultState = "Play";
}

void AddHandStates(eng::Animator& anim, eng::GameObject* hand) {
  eng::ObjectRef ref(hand);
  eng::AnimClip tap;
  tap.length = 1.0f;
  tap.loop = true;
  tap.apply = [ref](eng::GameObject&, float t) {
    eng::GameObject* h = ref.Get();
    if (!h) return;
    // The press fills the first half of the loop and the hand rests for the second. At t = 0.25 it
    // is at (0.15, -0.25) with scale 0.88.
    float press = t < 0.5f ? std::sin(t / 0.5f * eng::kPi) : 0;
    h->SetLocalPosition({0.15f * press, -0.25f * press, 0});
    float s = 1 - 0.12f * press;
    h->SetLocalScale({s, s, 1});
  };
  anim.AddState("Tap", tap);
  anim.AddState("handvideoclick", tap);
  anim.defaultState = "Tap";
}

// Writes the whole local position around (0, 0), so an offset set on obj itself is lost; place it
// through its parent.
void AddBobStates(eng::Animator& anim, eng::GameObject* obj, float amplitude) {
  eng::ObjectRef ref(obj);
  eng::AnimClip bob;
  bob.length = 0.9f;
  bob.loop = true;
  bob.apply = [ref, amplitude](eng::GameObject&, float t) {
    if (eng::GameObject* o = ref.Get())
      o->SetLocalPosition({0, amplitude * std::sin(t / 0.9f * 2 * eng::kPi), 0});
  };
  anim.AddState("Bob", bob);
  anim.defaultState = "Bob";
}

}  // namespace content
