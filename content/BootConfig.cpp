/*
 * Reads the boot JSON into a BootConfig and accepts it only as a whole. LoadBootConfig walks the
 * sections flow, snake, board, belt and ui with one JsonReader; a wrong value is recorded as a
 * problem and reading goes on, so a single run can report several mistakes. CheckBootRanges then
 * examines the filled config through the same reader. Only the final r.Ok() decides between the
 * config and nullopt with the collected message, so values read before that point are provisional.
 */
#include "content/BootConfig.h"

#include <set>

#include "content/BootRanges.h"
#include "content/JsonReader.h"

namespace content {

namespace {

// Turns a list of layer numbers into a bit mask: [0, 3] gives 1 + 8 = 9. Wrong entries are
// reported and left out, repeated ones change nothing, and a list that cannot be read gives 0.
uint32_t ReadMask(JsonReader& r, const nlohmann::json& obj, const std::string& key,
                  const std::string& where) {
  uint32_t mask = 0;
  const auto* list = r.Array(obj, key, where);
  if (!list) return 0;
  for (const auto& v : *list) {
    auto layer = AsInt(v);
    // Must come before the shift below, because shifting a 32-bit value by a negative amount or by
    // 32 and more is undefined in C++.
    if (!layer || *layer < 0 || *layer > 31) {
      r.Problem(where, "\"" + key + "\": " + Echo(v) + " is not a layer 0..31");
      continue;
    }
    mask |= 1u << *layer;
  }
  return mask;
}

}  // namespace

// Reports nothing itself: nullopt leaves the message to the caller, which knows the key. Upper and
// lower case digits are both accepted.
std::optional<eng::Color> ParseColor(const std::string& s) {
  // Exactly #RRGGBB: seven characters, six of them hex digits (std::stoul would stop quietly at
  // the first other character).
  if (s.size() != 7 || s[0] != '#') return std::nullopt;
  uint32_t rgb = 0;
  for (size_t i = 1; i < 7; ++i) {
    char ch = s[i];
    int d = ch >= '0' && ch <= '9'   ? ch - '0'
            : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
            : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                     : -1;
    if (d < 0) return std::nullopt;
    // Shifts the earlier digits up by one hex place: "8f" becomes 8 * 16 + 15 = 143. Six digits
    // need 24 bits, so the sum cannot overflow.
    rgb = rgb * 16 + static_cast<uint32_t>(d);
  }
  return eng::Color::Rgb(rgb);
}

namespace {

// Callers need not check the result, since trouble with the value is recorded in r and stops the
// load at the end.
float F(JsonReader& r, const nlohmann::json& o, const char* key, const char* where) {
  return static_cast<float>(r.Number(o, key, where));
}

}  // namespace

// levelFiles is the number of level files found by the caller, checked here against sumLevel. Text
// that does not parse ends the load at once; wrong values inside it are gathered first.
std::optional<BootConfig> LoadBootConfig(const std::filesystem::path& file, int levelFiles,
                                         std::string* error) {
  auto json = ParseJsonFile(file, error);
  if (!json) return std::nullopt;
  JsonReader r(file.filename().string());
  BootConfig c;
  // Static because section returns a reference, which would dangle if it pointed to a local. A
  // section that cannot be read acts as an empty object, so the remaining sections are still
  // checked.
  static const nlohmann::json kEmpty = nlohmann::json::object();
  auto section = [&](const char* key) -> const nlohmann::json& {
    const nlohmann::json* s = r.Object(*json, key, "");
    return s ? *s : kEmpty;
  };

  const auto& flow = section("flow");
  c.sumLevel = r.Int(flow, "sumLevel", "flow");
  c.levelStartLoop = r.Int(flow, "levelStartLoop", "flow");
  c.exportLevel = r.Bool(flow, "exportLevel", "flow");
  if (const auto* colors = r.Array(flow, "listAllColor", "flow", true, game::kColorCount)) {
    // Catches repeats: insert reports false for a colour already in the set, so with "Red" given
    // twice the second is reported and the list keeps one.
    std::set<int> seen;
    for (const auto& v : *colors) {
      // Tests the type first, because get<std::string> throws on a number or another non-string;
      // such entries take the same path as unknown names.
      auto col = v.is_string() ? game::ParseSnakeColor(v.get<std::string>()) : std::nullopt;
      if (!col || *col == game::SnakeColor::NoColor) {
        r.Problem("flow", "\"listAllColor\": " + Echo(v) + " is not a colour (Red..Sky)");
      } else if (!seen.insert(game::ToInt(*col)).second) {
        r.Problem("flow", "\"listAllColor\": " + Echo(v) + " is listed twice");
      } else {
        c.listAllColor.push_back(*col);
      }
    }
    // Looks at the accepted colours, not the raw list, so a list of nothing but wrong names is
    // reported here as well.
    if (c.listAllColor.empty()) r.Problem("flow", "\"listAllColor\" must hold at least one colour");
  }
  c.r_SphereCast = F(r, flow, "r_SphereCast", "flow");
  c.dis_SphereCast = F(r, flow, "dis_SphereCast", "flow");
  c.layer_SphereCast = ReadMask(r, flow, "layer_SphereCast", "flow");
  c.timeLoading = F(r, flow, "timeLoading", "flow");
  if (c.sumLevel != levelFiles)
    r.Problem("flow", "\"sumLevel\" is " + std::to_string(c.sumLevel) + " but " + std::to_string(levelFiles) +
                          " level files ship (levels/level_001.json on)");
  // Levels count from 1, so both 0 and sumLevel + 1 are refused. The upper bound is the file's own
  // sumLevel, even when that has just failed the check above.
  if (c.levelStartLoop < 1 || c.levelStartLoop > c.sumLevel)
    r.Problem("flow", "\"levelStartLoop\" must lie in 1..sumLevel (" + std::to_string(c.sumLevel) + ")");

  const auto& sn = section("snake");
  c.speedSnakeMove = F(r, sn, "speedSnakeMove", "snake");
  c.speedSnakeRotate = F(r, sn, "speedSnakeRotate", "snake");
  c.speedSnakeMoveExport = F(r, sn, "speedSnakeMoveExport", "snake");
  c.speedSnakeRotateExport = F(r, sn, "speedSnakeRotateExport", "snake");
  c.speedSnakeDayChuyen = F(r, sn, "speedSnakeDayChuyen", "snake");
  c.timeBodyFl = F(r, sn, "timeBodyFl", "snake");
  c.speedMovePark = F(r, sn, "speedMovePark", "snake");
  c.timeSnakeMove = F(r, sn, "timeSnakeMove", "snake");
  c.angle_SnakeMoveDone = r.Vec(sn, "angle_SnakeMoveDone", "snake");
  c.x_BodyStart_4 = F(r, sn, "x_BodyStart_4", "snake");
  c.delta_X_Body_4 = F(r, sn, "delta_X_Body_4", "snake");
  c.x_BodyStart_6 = F(r, sn, "x_BodyStart_6", "snake");
  c.delta_X_Body_6 = F(r, sn, "delta_X_Body_6", "snake");
  c.x_BodyStart_10 = F(r, sn, "x_BodyStart_10", "snake");
  c.delta_X_Body_10 = F(r, sn, "delta_X_Body_10", "snake");
  c.snakeLayer = ReadMask(r, sn, "snakeLayer", "snake");
  c.colliderRadius = F(r, sn, "colliderRadius", "snake");
  c.timeBaseGetPos = F(r, sn, "timeBaseGetPos", "snake");

  const auto& b = section("board");
  c.levelEatFood = r.Bool(b, "levelEatFood", "board");
  c.minSizeCam = F(r, b, "minSizeCam", "board");
  c.maxSizeCam = F(r, b, "maxSizeCam", "board");
  // Kept as text so that the message can quote exactly what was written when ParseColor refuses
  // it.
  std::string bg = r.String(b, "backGroundColor", "board");
  if (auto col = ParseColor(bg))
    c.backGroundColor = *col;
  else
    r.Problem("board", "\"backGroundColor\": " + Echo(nlohmann::json(bg)) +
                           " is not a colour written exactly #RRGGBB, like \"#8fd3c4\"");
  c.topWallY = F(r, b, "topWallY", "board");
  c.wallThickness = F(r, b, "wallThickness", "board");
  c.parkY = F(r, b, "parkY", "board");
  c.routeY = F(r, b, "routeY", "board");
  c.exitY = F(r, b, "exitY", "board");
  c.slotWidth = F(r, b, "slotWidth", "board");
  c.slotTop = F(r, b, "slotTop", "board");
  c.slotBottom = F(r, b, "slotBottom", "board");
  c.maxFoodSort = r.Int(b, "maxFoodSort", "board");
  if (c.maxFoodSort < 1)
    r.Problem("board", "\"maxFoodSort\" must be 1 or more (the foods one Sort arranges)");
  if (const auto* slots = r.Array(b, "slots", "board", true, kMaxSlots)) {
    for (size_t i = 0; i < slots->size(); ++i) {
      std::string where = "board.slots[" + std::to_string(i) + "]";
      SlotDef s;
      s.x = static_cast<float>(r.Number((*slots)[i], "x", where));
      std::string kind = r.String((*slots)[i], "kind", where, "normal");
      if (kind == "vip")
        s.kind = SlotKind::Vip;
      else if (kind == "normal")
        s.kind = SlotKind::Normal;
      else if (kind == "buy")
        s.kind = SlotKind::Buy;
      else
        r.Problem(where, "\"kind\": " + Echo(nlohmann::json(kind)) + " is not one of vip, normal, buy");
      // The position fixes the kind, so a valid word in the wrong place is still refused, such as
      // "normal" at index 5.
      SlotKind expected = i == 0 ? SlotKind::Vip : (i <= 4 ? SlotKind::Normal : SlotKind::Buy);
      if (s.kind != expected) r.Problem(where, "slot 0 must be vip, slots 1 to 4 normal, slots 5 and up buy");
      // Added even after a problem, so that one bad slot does not also set off the count check
      // below.
      c.slots.push_back(s);
    }
    // Seven is one VIP, four normal and two to buy. Counting is enough, because the position rule
    // above has already settled which kind stands where.
    if (c.slots.size() < 7)
      r.Problem("board", "\"slots\": need the VIP slot, four normal slots and two to buy");
  }

  const auto& belt = section("belt");
  // Key and field names differ in this section: "y" fills beltY, and "speedMove" further down
  // fills foodSpeed.
  c.beltY = F(r, belt, "y", "belt");
  if (const auto* path = r.Array(belt, "posFoodMove", "belt", true, 64)) {
    for (size_t i = 0; i < path->size(); ++i)
      c.posFoodMove.push_back(r.VecValue((*path)[i], "\"posFoodMove\"[" + std::to_string(i) + "]", "belt"));
    if (c.posFoodMove.empty()) r.Problem("belt", "\"posFoodMove\" needs at least one point");
  }
  c.posInsFood = r.Vec(belt, "posInsFood", "belt");
  c.deltaDis = r.Vec(belt, "deltaDis", "belt");
  c.foodSpeed = F(r, belt, "speedMove", "belt");
  c.foodStart = r.Int(belt, "foodStart", "belt");

  const auto& ui = section("ui");
  c.timeBaseChangeTextCoin = F(r, ui, "timeBaseChangeTextCoin", "ui");
  c.coinContinue = r.Int(ui, "coinContinue", "ui");
  c.coinClaim = r.Int(ui, "coinClaim", "ui");
  // Read by hand: the reader's messages quote a wrong value, and this one must never be quoted.
  if (ui.is_object() && ui.contains("passCheat") && ui.at("passCheat").is_string() &&
      !ui.at("passCheat").get<std::string>().empty())
    c.passCheat = ui.at("passCheat").get<std::string>();
  else
    r.Problem("ui", "\"passCheat\" must be a text of one or more characters (the makers' pass code)");
  if (const nlohmann::json* shop = r.Object(ui, "coinBuyBooster", "ui")) {
    // The position is the index into coinBuyBooster, so reordering the names would give the
    // boosters each other's prices.
    const char* names[4] = {"sort", "shuffle", "vip", "autoPlay"};
    for (size_t i = 0; i < 4; ++i) {
      c.coinBuyBooster[i] = r.Int(*shop, names[i], "ui.coinBuyBooster");
      if (c.coinBuyBooster[i] < 1)
        r.Problem("ui.coinBuyBooster", std::string("\"") + names[i] + "\" must be a price of 1 coin or more");
    }
  }
  c.coinBuy = r.Int(ui, "coinBuy", "ui");
  c.coinUnlock = r.Int(ui, "coinUnlock", "ui");
  if (c.coinBuy < 1) r.Problem("ui", "\"coinBuy\" must be a price of 1 coin or more");
  if (c.coinUnlock < 1) r.Problem("ui", "\"coinUnlock\" must be a price of 1 coin or more");
  // Has to run after the last field is read and before the r.Ok() test, or its findings would come
  // too late to stop the load.
  CheckBootRanges(c, r);

  // The one exit for wrong values. The caller gets no partly filled config, and error may be null
  // here if the text is not wanted.
  if (!r.Ok()) {
    if (error) *error = r.Message();
    return std::nullopt;
  }
  return c;
}

}  // namespace content
