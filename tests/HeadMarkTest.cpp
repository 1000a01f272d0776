// In colour-blind mode a snake's head carries its colour's mark; the direction arrow drawn over the
// head must leave that mark in view. Checked on the pictures as the board places them: every
// opaque pixel of the arrow, carried into the head's picture, must miss the pixels the mark adds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/Harness.h"
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "game/core/GameServices.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/KeySave.h"
#include "game/gameplay/SnakeManager.h"
#include "game/gameplay/Types.h"

namespace {

const eng::Sprite* SpriteNamed(app::Harness& h, const std::string& name) {
  auto* services = game::GameServices::Find(h.Engine());
  return services ? services->Sprite(name) : nullptr;
}

// A sprite pixel's centre in its object's local units (the sprite drawn at its own size).
eng::Vec2 LocalOf(const eng::Sprite& s, int px, int py) {
  const eng::Vec2 size = s.Size();
  return {(static_cast<float>(px) + 0.5f) / s.pixelsPerUnit - s.pivot.x * size.x,
          s.pivot.y * size.y - (static_cast<float>(py) + 0.5f) / s.pixelsPerUnit};
}

// Arrow pixels (alpha over half) that land on a pixel the mark changes in the head's picture.
int ArrowOverMark(const game::SnakeManager& snake, const eng::Sprite& arrow, const eng::Sprite& plainHead,
                  const eng::Sprite& markedHead) {
  const eng::Vec3 at = snake.objArrow->LocalPosition() - snake.headPart->LocalPosition();
  const float scale = snake.objArrow->LocalScale().x;
  const eng::Vec2 headSize = markedHead.Size();
  int over = 0;
  for (int y = 0; y < arrow.pixelHeight; ++y)
    for (int x = 0; x < arrow.pixelWidth; ++x) {
      if (arrow.image.Pixel(x, y)[3] < 128) continue;
      const eng::Vec2 p = LocalOf(arrow, x, y);
      const float hx = (p.x * scale + at.x + markedHead.pivot.x * headSize.x) * markedHead.pixelsPerUnit;
      const float hy = (markedHead.pivot.y * headSize.y - (p.y * scale + at.y)) * markedHead.pixelsPerUnit;
      const int ix = static_cast<int>(std::floor(hx)), iy = static_cast<int>(std::floor(hy));
      if (ix < 0 || iy < 0 || ix >= markedHead.pixelWidth || iy >= markedHead.pixelHeight) continue;
      const uint8_t* a = markedHead.image.Pixel(ix, iy);
      const uint8_t* b = plainHead.image.Pixel(ix, iy);
      int d = 0;
      for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(a[k] - b[k]));
      over += d > 60;
    }
  return over;
}

TEST(HeadMark, InColourBlindModeTheArrowLeavesTheHeadsMarkInView) {
  app::HarnessOptions o;
  o.level = 2;
  o.levelFile = app::FixturePath("three_snakes.json");
  o.pictures = true;
  o.stored = {{game::KeySave::colorBlindMode, 1}};
  app::Harness h(o);
  ASSERT_TRUE(h.WaitUntilPlayable());
  const eng::Sprite* plainArrow = SpriteNamed(h, "snake/arrow");
  ASSERT_NE(plainArrow, nullptr);
  ASSERT_FALSE(plainArrow->image.Empty()) << "pictures are kept until the first frame is drawn";
  int snakes = 0;
  for (game::SnakeManager* s : h.Engine().FindAll<game::SnakeManager>()) {
    SCOPED_TRACE(s->gameObject()->Name());
    const std::string base =
        std::to_string(s->sumFood) + "_0_" + std::to_string(game::ColorIndexOf(s->snakeColor));
    const eng::Sprite* marked = SpriteNamed(h, "snake/mhead_" + base);
    const eng::Sprite* plain = SpriteNamed(h, "snake/head_" + base);
    ASSERT_TRUE(marked && plain);
    EXPECT_EQ(s->head2D->sprite, marked);
    auto* arrow = s->objArrow->GetComponent<eng::SpriteRenderer>();
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(arrow->sprite, nullptr);
    EXPECT_EQ(ArrowOverMark(*s, *arrow->sprite, *plain, *marked), 0) << arrow->sprite->name;
    // The whole arrow does cover it: the check sees the fault it guards against.
    EXPECT_GT(ArrowOverMark(*s, *plainArrow, *plain, *marked), 20) << "whole arrow";
    ++snakes;
  }
  EXPECT_EQ(snakes, 3);
}

TEST(HeadMark, WithTheModeOffTheArrowIsTheWholeArrow) {
  app::HarnessOptions o;
  o.level = 2;
  o.levelFile = app::FixturePath("three_snakes.json");
  o.pictures = true;
  app::Harness h(o);
  ASSERT_TRUE(h.WaitUntilPlayable());
  for (game::SnakeManager* s : h.Engine().FindAll<game::SnakeManager>())
    EXPECT_EQ(s->objArrow->GetComponent<eng::SpriteRenderer>()->sprite, SpriteNamed(h, "snake/arrow"));
}

}  // namespace
