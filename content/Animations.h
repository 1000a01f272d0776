// The game's animator states, made in code: each adds named procedural states to an animator.
#pragma once

#include <vector>

#include "engine/core/Animator.h"

namespace eng {
struct Sprite;
}

namespace game {
class BodySnakeManager;
class TrasitionManager;
}  // namespace game

namespace content {

/// "HeadMove", "Head_Idle", "Head_Punch", "Head_Eat" on a snake's head visual.
void AddHeadStates(eng::Animator& anim, eng::GameObject* head);
/// The tongue flicking out now and then (its default state).
void AddTongueStates(eng::Animator& anim, eng::GameObject* tongue);
/// "Scale_Body_0" and "Scale_Body_1": a swell that hands over to the next segment part-way.
void AddBodySwellStates(eng::Animator& anim, eng::GameObject* body, game::BodySnakeManager* segment);
/// The food icon inside a body segment (its default state, played each time the icon is shown):
/// takes the picture of the snake's colour from `icons` (by colour index), pops in, and stays
/// upright on the screen whichever way the body turns.
void AddFoodIconStates(eng::Animator& anim, eng::GameObject* icon, game::BodySnakeManager* segment,
                       std::vector<const eng::Sprite*> icons);
/// "transitions1": the overlay slides down over the screen, calls PauseAnim when it covers it,
/// and slides on down to uncover it.
void AddTransitionStates(eng::Animator& anim, eng::GameObject* bg, game::TrasitionManager* manager,
                         float viewHeight);
/// The belt's running animation: scrolls its tiled track while enabled.
void AddBeltStates(eng::Animator& anim, eng::GameObject* track);
/// A pop-and-fade effect on a sprite (ripple, coin, spark); `spin` turns it as it goes.
void AddBurstStates(eng::Animator& anim, eng::GameObject* obj, float length, float fromScale, float toScale,
                    float rise, float spin);
/// Stone chips flying apart (children of obj).
void AddStoneStates(eng::Animator& anim, eng::GameObject* obj);
/// The tutorial hand tapping, and the cheat hand's "handvideoclick".
void AddHandStates(eng::Animator& anim, eng::GameObject* hand);
/// A gentle bob for hints (the VIP slot arrow).
void AddBobStates(eng::Animator& anim, eng::GameObject* obj, float amplitude);

}  // namespace content
