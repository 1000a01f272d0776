// What the parts of SnakeManager (SnakeManager.cpp, SnakeRoute.cpp, SnakeDeparture.cpp) share: the
// managers of the snake's own game, haptics and sounds, and small list and route helpers.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Animator.h"
#include "engine/core/Engine.h"
#include "game/audio/AudioManager.h"
#include "game/gameplay/DataLevel.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelManager.h"

namespace game::snake {

inline GameManager* Gm(eng::Engine& e) {
  return GameManager::Of(e);
}
inline LevelManager* Lm(eng::Engine& e) {
  return LevelManager::Of(e);
}
inline DataLevel* Dl(eng::Engine& e) {
  GameManager* gm = GameManager::Of(e);
  return gm ? gm->dataLevel : nullptr;
}

inline void Rung(eng::Engine& e, eng::HapticKind kind) {
  if (AudioManager* am = AudioManager::Of(e)) am->UseRung(kind);
}

/// Plays one of the sound manager's clips, given as a pointer to its member.
inline void Sound(eng::Engine& e, const eng::AudioClip* AudioManager::*clip) {
  if (AudioManager* am = AudioManager::Of(e)) am->PlaySound_Effect(am->*clip);
}

template <class T>
void Erase(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

inline void PlayAnim(eng::Animator* anim, const char* state) {
  if (anim) anim->Play(state);
}

/// Sum of the distances between consecutive route points in the board plane.
inline float RouteLength(const std::vector<eng::Vec3>& route) {
  float length = 0;
  for (size_t i = 1; i < route.size(); ++i) length += eng::Distance2D(route[i - 1], route[i]);
  return length;
}

}  // namespace game::snake
