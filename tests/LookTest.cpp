// How the game looks and sounds, checked on whole games: music through a level and every effect
// sound at its moment (the null audio device's play records), snakes drawn along their bodies while
// they travel and standing in their slots when parked, and board effects that show and go quickly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/Harness.h"
#include "content/sound/SoundBank.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Animator.h"
#include "engine/core/Pool.h"
#include "engine/render/Sprite.h"
#include "game/audio/AudioManager.h"
#include "game/gameplay/BodySnakeManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/ParkManager.h"
#include "game/gameplay/SnakeManager.h"

namespace {

app::HarnessOptions Options(bool bot, bool pictures) {
  app::HarnessOptions o;
  o.levelFile = app::FixturePath("three_snakes.json");
  o.stored = {{"done_Tut", 1}};
  o.bot = bot;
  o.pictures = pictures;
  return o;
}

// A headless game has no speaker and so no sound bank; give its sound manager the real clips so
// the null device records what a player would hear.
void GiveClips(app::Harness& h, const content::SoundBank& bank) {
  game::AudioManager* am = game::AudioManager::Of(h.Engine());
  ASSERT_TRUE(am);
  am->music_Home = &bank.music_Home;
  am->music_GamePlay = &bank.music_GamePlay;
  am->sound_BtnClick = &bank.sound_BtnClick;
  am->sound_Eff_Coin = &bank.sound_Eff_Coin;
  am->sound_Snake_DoneMove = &bank.sound_Snake_DoneMove;
  am->sound_Snake_EatFood = &bank.sound_Snake_EatFood;
  am->sound_PhaoHoa = &bank.sound_PhaoHoa;
  am->sound_Win = &bank.sound_Win;
}

int Count(const std::vector<eng::PlayRecord>& h, const std::string& clip) {
  return static_cast<int>(std::count_if(h.begin(), h.end(), [&](const auto& r) { return r.clip == clip; }));
}

TEST(Look, MusicPlaysThroughALevelAndEachEffectSoundsAtItsMoment) {
  content::SoundBank bank;
  app::Harness h(Options(true, false));
  ASSERT_TRUE(h.Ok()) << h.Error();
  GiveClips(h, bank);
  const auto& history = h.Run().Audio().History();
  // The clips that started in each frame where something happened to a snake.
  std::vector<std::string> setOff, swallowedSounds, fullSounds;
  std::map<int, int> swallowed;
  std::map<int, bool> tapped, full;
  size_t seen = 0;
  bool won = false;
  auto playedSince = [&](size_t from) {
    std::string clips;
    for (size_t i = from; i < history.size(); ++i) clips += history[i].clip + " ";
    return clips;
  };
  h.StepUntil(
      [&] {
        std::string now = playedSince(seen);
        for (int id : {1, 2, 3}) {
          game::SnakeManager* s = h.Snake(id);
          if (!s) continue;
          if (s->goPark() && !tapped[id]) tapped[id] = true, setOff.push_back(now);
          for (; swallowed[id] < s->countFoodMove; ++swallowed[id]) swallowedSounds.push_back(now);
          if (s->fullFood() && s->countFoodMove == s->sumFood && !full[id])
            full[id] = true, fullSounds.push_back(now);
        }
        seen = history.size();
        won = won || (game::LevelManager::Of(h.Engine()) && game::LevelManager::Of(h.Engine())->onDone);
        return won && Count(history, "sound_PhaoHoa") > 0;
      },
      60 * 60);
  ASSERT_TRUE(won);

  // Music: the play loop, on the music source, looping, heard, once the level is up.
  auto music =
      std::find_if(history.begin(), history.end(), [](const auto& r) { return r.source == "music"; });
  ASSERT_NE(music, history.end()) << "music plays during the level";
  EXPECT_EQ(music->clip, "music_GamePlay");
  EXPECT_TRUE(music->loop);
  EXPECT_FALSE(music->muted);
  EXPECT_GT(music->volume, 0.2f);
  EXPECT_EQ(Count(history, "music_GamePlay"), 1) << "it runs on rather than restarting";
  EXPECT_TRUE(game::AudioManager::Of(h.Engine())->IsPlayingMusic(false));

  // Each snake sets off with its swoosh, each food goes down with a gulp, each full snake chimes.
  EXPECT_EQ(Count(history, "sound_Snake_DoneMove"), 3);
  EXPECT_EQ(Count(history, "sound_Snake_EatFood"), 4 + 6 + 10);
  EXPECT_EQ(Count(history, "sound_Eff_Coin"), 3);
  // The win sounds at the departure that completed the level (and at any later one in it).
  EXPECT_GE(Count(history, "sound_Win"), 1);
  EXPECT_EQ(Count(history, "sound_PhaoHoa"), 1);
  auto has = [](const std::string& clips, const char* clip) { return clips.find(clip) != std::string::npos; };
  EXPECT_EQ(setOff.size(), 3u);
  for (const auto& c : setOff) EXPECT_TRUE(has(c, "sound_Snake_DoneMove")) << "set off to: " << c;
  EXPECT_EQ(swallowedSounds.size(), 20u);
  for (const auto& c : swallowedSounds) EXPECT_TRUE(has(c, "sound_Snake_EatFood")) << "swallowed to: " << c;
  EXPECT_EQ(fullSounds.size(), 3u);
  for (const auto& c : fullSounds) EXPECT_TRUE(has(c, "sound_Eff_Coin")) << "full to: " << c;
  // The win comes after the coins, the fireworks after the win.
  auto first = [&](const std::string& clip) {
    for (size_t i = 0; i < history.size(); ++i)
      if (history[i].clip == clip) return i;
    return history.size();
  };
  EXPECT_LT(first("sound_Eff_Coin"), first("sound_Win"));
  EXPECT_LT(first("sound_Win"), first("sound_PhaoHoa"));
  for (const auto& r : history) {
    if (r.source != "music") {
      EXPECT_EQ(r.source, "sound") << r.clip << " plays on the effects source";
    }
  }
}

TEST(Look, MusicSwitchedOffStillRunsSilently) {
  content::SoundBank bank;
  app::HarnessOptions o = Options(false, false);
  o.stored.push_back({"OnOffMusic", 1});
  app::Harness h(o);
  ASSERT_TRUE(h.Ok()) << h.Error();
  GiveClips(h, bank);
  ASSERT_TRUE(h.WaitUntilPlayable());
  const auto& history = h.Run().Audio().History();
  auto music =
      std::find_if(history.begin(), history.end(), [](const auto& r) { return r.source == "music"; });
  ASSERT_NE(music, history.end());
  EXPECT_TRUE(music->muted);
}

// The drawn picture of a segment points along the body: its art faces the way the snake goes, and
// the picture's "forward" is what the body pieces were drawn facing.
eng::Vec2 Forward(const eng::SpriteRenderer& r) {
  eng::Vec3 c[4];
  r.WorldCorners(c);
  // Body pictures are stored turned a quarter turn clockwise (their front is the bottom edge);
  // heads are not (their front is the right edge).
  return r.sprite && r.sprite->name.rfind("snake/body_", 0) == 0 ? ((c[2] + c[3]) - (c[0] + c[1])).XY()
                                                                 : ((c[1] + c[2]) - (c[0] + c[3])).XY();
}

float Cos(eng::Vec2 a, eng::Vec2 b) {
  float la = std::sqrt(a.x * a.x + a.y * a.y), lb = std::sqrt(b.x * b.x + b.y * b.y);
  return la > 0 && lb > 0 ? (a.x * b.x + a.y * b.y) / (la * lb) : -2;
}

TEST(Look, SegmentsLieAlongTheBodyOnTheWayAndStandInTheSlotWhenParked) {
  app::Harness h(Options(true, true));
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  int movingChecks = 0;
  std::map<int, bool> parkedChecked;
  h.StepUntil(
      [&] {
        for (int id : {1, 2, 3}) {
          game::SnakeManager* s = h.Snake(id);
          if (!s || s->onDone()) continue;
          SCOPED_TRACE("snake " + std::to_string(id) + " at " + std::to_string(h.Time()) + " s");
          // On the way (sliding or on its route): each piece faces the piece ahead of it, as far as
          // the piece ahead is clearly apart from it.
          if (s->goPark() && !s->doneMovePark()) {
            for (game::BodySnakeManager* b : s->listBody) {
              eng::Vec3 ahead = b->target->Position(), at = b->gameObject()->Position();
              eng::Vec2 way{ahead.x - at.x, ahead.y - at.y};
              if (std::sqrt(way.x * way.x + way.y * way.y) < 0.2f) continue;
              EXPECT_GT(Cos(Forward(*b->body2D), way), 0.7f) << "segment " << b->bodyIndex;
              ++movingChecks;
            }
          }
          // Parked: the head at the top of its slot facing up, the body below it in a column, every
          // piece inside the slot.
          if (s->doneMovePark() && !s->fullFood() && !parkedChecked[id]) {
            parkedChecked[id] = true;
            game::ParkManager* park =
                game::LevelManager::Of(h.Engine())->listPark[static_cast<size_t>(s->indexParkUse)];
            eng::Vec3 centre = park->sprite->BoundsCenter();
            eng::Vec2 half = park->sprite->BoundsExtents();
            EXPECT_GT(Cos(Forward(*s->head2D), {0, 1}), 0.99f) << "the head faces up";
            float lastY = s->head2D->BoundsCenter().y;
            for (game::BodySnakeManager* b : s->listBody) {
              SCOPED_TRACE("segment " + std::to_string(b->bodyIndex));
              eng::Vec3 p = b->body2D->BoundsCenter();
              eng::Vec2 e = b->body2D->BoundsExtents();
              EXPECT_GT(Cos(Forward(*b->body2D), {0, 1}), 0.99f);
              EXPECT_LT(p.y, lastY + 1e-3f) << "each piece below the one ahead";
              lastY = p.y;
              EXPECT_LE(std::fabs(p.x - centre.x) + e.x, half.x + 0.02f) << "inside the slot's sides";
              // Eleven pieces of the longest snakes are longer than a slot: their tail reaches over the
              // belt below it. The shorter ones fit whole.
              if (s->sumFood < 10) {
                EXPECT_GE(p.y - e.y, centre.y - half.y - 0.02f) << "above the slot's bottom";
              }
              EXPECT_LE(p.y + e.y, centre.y + half.y + 0.02f) << "below the slot's top";
            }
          }
        }
        return game::LevelManager::Of(h.Engine())->onDone;
      },
      60 * 60);
  EXPECT_GT(movingChecks, 50);
  EXPECT_EQ(parkedChecked.size(), 3u) << "every snake was seen parked";
}

TEST(Look, BoardEffectsShowAtOnceAndAreGoneWithinASecond) {
  app::Harness h(Options(false, true));
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  for (const char* name : {"EffDown", "EffCoin", "EffSnakeHit", "EffStoneBreak"}) {
    SCOPED_TRACE(name);
    // Twice: a pooled effect that comes back plays again from its start.
    for (int round = 0; round < 2; ++round) {
      eng::GameObject* fx = h.Engine().Pool().Spawn(name, {0, -2, -1});
      ASSERT_TRUE(fx);
      h.Engine().Pool().Despawn(fx, 1);
      auto visible = [&] {
        float a = 0;
        for (auto* r : h.Engine().FindAll<eng::SpriteRenderer>())
          if (r->IsActiveAndEnabled() && r->gameObject()->Root() == fx && r->sprite)
            a = std::max(a, r->color.a * std::fabs(r->gameObject()->LocalScale().x));
        return a;
      };
      h.Step(2);
      EXPECT_GT(visible(), 0.2f) << "shows at once (round " << round << ")";
      h.Step(45);
      EXPECT_LT(visible(), 0.01f) << "faded out within 0.8 s (round " << round << ")";
      h.Step(20);
      EXPECT_FALSE(fx->ActiveSelf()) << "back in the pool";
    }
  }
}

}  // namespace
