// How the panels read: every panel template dims the game under it, every button's caption keeps
// clear of the button's rounded ends and of its icon, at the three screen sizes the game is checked
// at; and the coin-shortage note shows over a panel's dim.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Harness.h"
#include "content/MessagePanel.h"
#include "content/UiBuild.h"
#include "engine/core/Animator.h"
#include "engine/ui/Ui.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/KeySave.h"
#include "game/ui/PannelBuyBooster.h"
#include "game/ui/PannelMessage.h"
#include "game/ui/RippleButton.h"
#include "game/ui/UIManager.h"

namespace {

using game::KeySave;

struct Size {
  int width, height;
};
constexpr Size kSizes[] = {{540, 960}, {540, 1260}, {1080, 1920}};

app::HarnessOptions Level2(Size s) {
  app::HarnessOptions o;
  o.level = 2;
  o.levelFile = app::FixturePath("three_snakes.json");
  o.width = s.width;
  o.height = s.height;
  o.stored = {{KeySave::done_Tut, 1}};
  return o;
}

// Every panel the game opens, by template path.
std::vector<std::string> PanelPaths() {
  return {KeySave::path_PannelWin,        KeySave::path_PannelLose,       KeySave::path_PannelSetting,
          KeySave::path_PannelBuyBooster, KeySave::path_PannelUnlockSlot, KeySave::path_PannelAutoPlay,
          KeySave::path_PannelCheat,      KeySave::path_UIExportLevel,    content::kPathPannelMessage};
}

void ShowAll(eng::GameObject* o) {
  o->SetActive(true);
  for (eng::GameObject* c : o->Children()) ShowAll(c);
}

void CollectButtons(eng::GameObject* o, std::vector<game::RippleButton*>& out) {
  if (auto* b = o->GetComponent<game::RippleButton>()) out.push_back(b);
  for (eng::GameObject* c : o->Children()) CollectButtons(c, out);
}

eng::Rect RectOf(eng::GameObject* o) {
  return o->GetComponent<eng::RectTransform>()->CanvasRect();
}

// The sorting order of the canvas an element is drawn on.
int CanvasOrder(eng::GameObject* o) {
  for (; o; o = o->Parent())
    if (auto* c = o->GetComponent<eng::Canvas>()) return c->sortingOrder;
  return -1;
}

TEST(PanelLayout, EveryPanelDimsTheWholeScreenUnderIt) {
  for (Size s : kSizes) {
    app::Harness h(Level2(s));
    ASSERT_TRUE(h.WaitUntilPlayable());
    eng::GameObject* panels = h.Ui()->parentPannel;
    const eng::Rect screen = RectOf(panels);
    for (const std::string& path : PanelPaths()) {
      SCOPED_TRACE(path + " at " + std::to_string(s.width) + "x" + std::to_string(s.height));
      eng::GameObject* panel = h.Engine().Instantiate(path, {}, {}, panels);
      ASSERT_NE(panel, nullptr);
      ASSERT_GT(panel->ChildCount(), 0);
      // The dim is the panel's first child, so everything else of the panel draws over it.
      eng::GameObject* shade = panel->Child(0);
      auto* img = shade->GetComponent<eng::UiImage>();
      ASSERT_NE(img, nullptr);
      EXPECT_GE(img->color.a, 0.5f);
      EXPECT_LT(img->color.r + img->color.g + img->color.b, 0.6f) << "a dark shade";
      EXPECT_TRUE(img->raycastTarget) << "the dim takes the taps meant for the game under it";
      const eng::Rect r = RectOf(shade);
      EXPECT_LE(r.x, screen.x);
      EXPECT_LE(r.y, screen.y);
      EXPECT_GE(r.x + r.w, screen.x + screen.w);
      EXPECT_GE(r.y + r.h, screen.y + screen.h);
      panel->SetActive(false);
    }
  }
}

TEST(PanelLayout, CaptionsKeepClearOfTheirButtonsEndsAndIcons) {
  for (Size s : kSizes) {
    app::Harness h(Level2(s));
    ASSERT_TRUE(h.WaitUntilPlayable());
    // The panels with every view shown (continue offers, final views, info cards), and the HUD.
    std::vector<eng::GameObject*> roots{h.Ui()->gameObject()};
    for (const std::string& path : PanelPaths()) {
      eng::GameObject* panel = h.Engine().Instantiate(path, {}, {}, h.Ui()->parentPannel);
      ASSERT_NE(panel, nullptr) << path;
      roots.push_back(panel);
    }
    ShowAll(h.Ui()->btnCheat);
    int captions = 0;
    for (eng::GameObject* root : roots) {
      std::vector<game::RippleButton*> buttons;
      CollectButtons(root, buttons);
      for (game::RippleButton* b : buttons) {
        eng::GameObject* o = b->gameObject();
        const eng::Rect br = RectOf(o);
        const float margin = content::ui::CaptionMargin({br.w, br.h});
        for (eng::GameObject* child : o->Children()) {
          if (!child->GetComponent<eng::UiLabel>()) continue;
          ++captions;
          SCOPED_TRACE(root->Name() + "/" + o->Name() + "/" + child->Name() + " at " +
                       std::to_string(s.width) + "x" + std::to_string(s.height));
          const eng::Rect lr = RectOf(child);
          EXPECT_GE(lr.x - br.x, margin - 0.5f) << "left end";
          EXPECT_GE(br.x + br.w - (lr.x + lr.w), margin - 0.5f) << "right end";
          EXPECT_GT(lr.w, 0.3f * br.w) << "room for the caption";
          // Clear of every icon beside it on the button.
          for (eng::GameObject* other : o->Children()) {
            if (other == child || !other->GetComponent<eng::UiImage>()) continue;
            const eng::Rect ir = RectOf(other);
            const bool apart = ir.x + ir.w <= lr.x || lr.x + lr.w <= ir.x;
            EXPECT_TRUE(apart) << other->Name() << " overlaps the caption";
          }
        }
      }
    }
    EXPECT_GE(captions, 20) << "the walk found the captions";
  }
}

// A text of a panel (its message, its hints) keeps off the buttons beside it.
void CollectLabels(eng::GameObject* o, std::vector<eng::GameObject*>& out) {
  if (o->GetComponent<game::RippleButton>()) return;  // captions belong to their buttons
  if (o->GetComponent<eng::UiLabel>()) out.push_back(o);
  for (eng::GameObject* c : o->Children()) CollectLabels(c, out);
}

TEST(PanelLayout, TextsKeepOffTheButtonsBesideThem) {
  app::Harness h(Level2({540, 960}));
  ASSERT_TRUE(h.WaitUntilPlayable());
  int pairs = 0;
  for (const std::string& path : PanelPaths()) {
    eng::GameObject* panel = h.Engine().Instantiate(path, {}, {}, h.Ui()->parentPannel);
    ASSERT_NE(panel, nullptr) << path;
    std::vector<eng::GameObject*> labels;
    CollectLabels(panel, labels);
    for (eng::GameObject* label : labels) {
      // The buttons that share the text's parent: the same card or view.
      for (eng::GameObject* other : label->Parent()->Children()) {
        if (!other->GetComponent<game::RippleButton>()) continue;
        ++pairs;
        const eng::Rect a = RectOf(label), b = RectOf(other);
        const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
        EXPECT_TRUE(apart) << path << ": " << label->Name() << " overlaps " << other->Name();
      }
    }
  }
  EXPECT_GE(pairs, 10) << "the walk found texts beside buttons";
}

// The top of what a panel draws over its dim (card, header, ribbon, close cross), canvas pixels.
float PanelTop(eng::GameObject* panel) {
  float top = 1e9f;
  std::function<void(eng::GameObject*)> visit = [&](eng::GameObject* o) {
    if (o->GetComponent<eng::UiImage>() && RectOf(o).h > 0) top = std::min(top, RectOf(o).y);
    for (eng::GameObject* c : o->Children()) visit(c);
  };
  for (int i = 1; i < panel->ChildCount(); ++i) visit(panel->Child(i));  // child 0 is the dim
  return top;
}

TEST(PanelLayout, TheCoinShortageNoteKeepsClearOfEveryPanelThatAsksForCoins) {
  for (Size s : kSizes) {
    app::Harness h(Level2(s));
    ASSERT_TRUE(h.WaitUntilPlayable());
    const float noteBottom = RectOf(h.Ui()->objLoseCoin).y + RectOf(h.Ui()->objLoseCoin).h;
    for (const std::string& path : {KeySave::path_PannelBuyBooster, KeySave::path_PannelUnlockSlot,
                                    KeySave::path_PannelAutoPlay, KeySave::path_PannelLose}) {
      eng::GameObject* panel = h.Engine().Instantiate(path, {}, {}, h.Ui()->parentPannel);
      ASSERT_NE(panel, nullptr) << path;
      EXPECT_LE(noteBottom, PanelTop(panel)) << path << " at " << s.width << "x" << s.height;
      panel->SetActive(false);
    }
  }
}

TEST(PanelLayout, TheCoinShortageNoteShowsOverThePanelThatAskedForCoins) {
  app::Harness h(Level2({540, 960}));
  ASSERT_TRUE(h.WaitUntilPlayable());
  game::UIManager* ui = h.Ui();
  ASSERT_NE(ui->objLoseCoin, nullptr);
  EXPECT_FALSE(ui->objLoseCoin->ActiveInHierarchy());
  h.Game().valueCoin = 0;
  ui->ShowBuyBooster(0);
  ASSERT_NE(ui->pannelBuyBooster, nullptr);
  auto* shop = ui->pannelBuyBooster->GetComponent<game::PannelBuyBooster>();
  shop->BuyBooster(false);
  h.Step();
  EXPECT_TRUE(ui->pannelBuyBooster->ActiveSelf()) << "nothing bought, the shop stays";
  EXPECT_TRUE(ui->objLoseCoin->ActiveInHierarchy());
  EXPECT_GT(CanvasOrder(ui->objLoseCoin), CanvasOrder(ui->pannelBuyBooster->Child(0)))
      << "drawn over the shop's dim";
  // Clear of the shop's card and its header, so it hides none of the offer.
  EXPECT_LE(RectOf(ui->objLoseCoin).y + RectOf(ui->objLoseCoin).h, PanelTop(ui->pannelBuyBooster));
  // It goes by itself, and comes again on the next short press.
  h.Step(120);
  EXPECT_FALSE(ui->objLoseCoin->ActiveInHierarchy());
  shop->BuyBooster(false);
  h.Step();
  EXPECT_TRUE(ui->objLoseCoin->ActiveInHierarchy());
  EXPECT_EQ(ui->anim_LoseCoin->PlayCount("LoseCoin"), 2);
}

// The broken-level message is one long line from the loader; on the panel it reads in lines.
TEST(PanelLayout, TheBrokenLevelMessageIsBrokenIntoLinesBetweenWords) {
  const struct {
    const char* text;
    size_t width;
    const char* lines;
  } cases[] = {
      {"short", 10, "short"},
      {"two words", 5, "two\nwords"},
      {"a b c d", 3, "a b\nc d"},
      {"kept\nbreaks here", 20, "kept\nbreaks here"},
      {"level_002.json: bad", 8, "level_00\n2.json:\nbad"},  // a long name is cut
      {"  spaced   out  ", 20, "spaced out"},
      {"", 10, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(game::PannelMessage::WrapWords(c.text, c.width), c.lines) << c.text;

  // A loader's message as the panel shows it: every line fits the box's width.
  const std::string message =
      "level_002.json: snakes[0] (id 1): \"color\": \"Rde\" is not a colour (Red, Yellow, Green, Blue, "
      "Violet, Gray, Pink, Orange, Black, Sky, NoColor)";
  const std::string shown = game::PannelMessage::WrapWords(message, 34);
  size_t start = 0, lines = 0;
  while (start <= shown.size()) {
    size_t end = shown.find('\n', start);
    if (end == std::string::npos) end = shown.size();
    EXPECT_LE(end - start, 34u) << shown;
    ++lines;
    start = end + 1;
  }
  EXPECT_GE(lines, 4u);
}

}  // namespace
