// A broken level file never hangs the game: at start it is refused with its name and field (the
// game does not start, exit non-zero); reached while the game runs, a message panel says why and
// offers the next level or a replay, and a headless run ends with outcome "error" and a non-zero
// exit. One table of broken files, each tried at start, mid-run and headless.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Harness.h"
#include "app/Options.h"
#include "app/Runtime.h"
#include "content/LevelFile.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/KeySave.h"
#include "game/ui/PannelMessage.h"
#include "game/ui/UIManager.h"

namespace {

const std::filesystem::path kDataDir = SNAKEBELT_DATA_DIR;

/// A copy of the shipped data folder that a test may spoil.
struct DataCopy {
  std::filesystem::path dir;
  DataCopy() {
    dir = std::filesystem::temp_directory_path() /
          ("snakebelt-broken-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::copy(kDataDir, dir, std::filesystem::copy_options::recursive);
  }
  ~DataCopy() { std::filesystem::remove_all(dir); }
  void Write(int level, const std::string& text) const {
    std::ofstream(content::LevelPath(dir, level)) << text;
  }
  std::string Read(int level) const {
    std::ifstream in(content::LevelPath(dir, level));
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static inline int counter = 0;
};

struct Broken {
  const char* name;
  std::function<std::string(const std::string&)> spoil;  // the good file -> the broken one
  const char* expected;                                  // part of the message
};

const Broken kBroken[] = {
    {"a colour typo",
     [](const std::string& s) {
       auto j = nlohmann::json::parse(s);
       j["snakes"][0]["color"] = "Rde";
       return j.dump();
     },
     "level_002.json: snakes[0] (id 1): \"color\": \"Rde\" is not a colour"},
    {"a missing comma",
     [](const std::string& s) {
       auto at = s.find(",\n");
       return s.substr(0, at) + s.substr(at + 1);
     },
     "level_002.json: malformed JSON at line "},
    {"an empty file", [](const std::string&) { return std::string(); }, "level_002.json: malformed JSON"},
    {"no snakes", [](const std::string&) { return std::string(R"({"snakes": [], "solution": []})"); },
     "\"snakes\": a level needs at least one snake"},
};

TEST(BrokenLevel, AtStartTheGameRefusesNamingEachFileAndField) {
  for (const Broken& b : kBroken) {
    DataCopy data;
    data.Write(2, b.spoil(data.Read(2)));
    data.Write(5, kBroken[0].spoil(data.Read(5)));  // a second bad file is named too
    app::Options o;
    o.headless = true;
    o.memoryStore = true;
    o.analytics = false;
    o.dataDir = data.dir;
    app::Runtime runtime;
    std::string error;
    EXPECT_FALSE(runtime.Init(o, &error)) << b.name;
    EXPECT_NE(error.find("2 level files are broken"), std::string::npos) << b.name << ": " << error;
    EXPECT_NE(error.find(b.expected), std::string::npos) << b.name << ": " << error;
    EXPECT_NE(error.find("level_005.json: snakes[0] (id 1): \"color\": \"Rde\""), std::string::npos) << error;
  }
}

TEST(BrokenLevel, MidRunAMessagePanelOffersTheNextLevelOrAReplay) {
  for (const Broken& b : kBroken) {
    SCOPED_TRACE(b.name);
    DataCopy data;
    const std::string good = data.Read(2);
    app::Harness h({.level = 1, .dataDir = data.dir, .stored = {{game::KeySave::done_Tut, 1}}});
    ASSERT_TRUE(h.Ok()) << h.Error();
    ASSERT_TRUE(h.WaitUntilPlayable());
    data.Write(2, b.spoil(good));  // goes bad while the game runs
    game::GameManager& gm = h.Game();
    gm.levelNow = 2;
    gm.LoadLevel(1.2f);
    h.Step(2);
    EXPECT_NE(gm.LevelError().find(b.expected), std::string::npos) << gm.LevelError();
    EXPECT_EQ(h.Run().CurrentOutcome(), app::Outcome::Error);
    EXPECT_NE(h.Run().ReportJson().find("\"outcome\": \"error\""), std::string::npos);
    auto panels = h.Ui()->ShownPanels();
    ASSERT_NE(std::find(panels.begin(), panels.end(), "message"), panels.end());
    auto* message = h.Ui()->pannelMessage->GetComponent<game::PannelMessage>();
    EXPECT_TRUE(gm.lockAllSnake) << "the board waits under the panel";
    ASSERT_NE(h.Ui()->txtLevel, nullptr);
    EXPECT_EQ(h.Ui()->txtLevel->text, "LEVEL 2") << "the HUD names the broken level, not level 1 before it";

    // Replay once the file is mended: the level plays.
    data.Write(2, good);
    message->Btn_Replay();
    ASSERT_TRUE(h.WaitUntilPlayable(600));
    EXPECT_TRUE(gm.LevelError().empty());
    EXPECT_EQ(gm.levelLoad, 2);
    EXPECT_EQ(h.Run().CurrentOutcome(), app::Outcome::Running);

    // Broken again: the next level goes on to level 3 and stores it.
    data.Write(2, b.spoil(good));
    gm.LoadLevel(1.2f);
    h.Step(2);
    ASSERT_FALSE(gm.LevelError().empty());
    message->Btn_Next();
    ASSERT_TRUE(h.WaitUntilPlayable(600));
    EXPECT_EQ(gm.levelNow, 3);
    EXPECT_EQ(gm.levelLoad, 3);
    EXPECT_EQ(h.Run().Store().GetInt(game::KeySave::levelNow, 0), 3);
  }
}

TEST(BrokenLevel, HeadlessTheRunEndsWithOutcomeErrorAndANonZeroExit) {
  for (const Broken& b : kBroken) {
    SCOPED_TRACE(b.name);
    DataCopy data;
    app::Options o;
    o.headless = true;
    o.memoryStore = true;
    o.analytics = false;
    o.dataDir = data.dir;
    o.level = 2;
    o.untilOutcome = true;
    o.frames = 3000;
    o.report = (data.dir / "report.json").string();
    app::Runtime runtime;
    std::string error;
    ASSERT_TRUE(runtime.Init(o, &error)) << error;
    data.Write(2, b.spoil(data.Read(2)));  // after the start-up check, before the boot load
    EXPECT_EQ(runtime.Run(), 1);
    EXPECT_LT(runtime.Frames(), 600u) << "ends as soon as the load fails";
    std::ifstream in(o.report);
    auto report = nlohmann::json::parse(in);
    EXPECT_EQ(report["outcome"], "error");
    EXPECT_NE(report["error"].get<std::string>().find(b.expected), std::string::npos) << report.dump();
  }
}

}  // namespace
