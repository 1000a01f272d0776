// The level file loader: every kind of bad field named with its file, snake and field, all problems
// of a file reported together, malformed JSON with its line and column, and a level that survives
// being written back and read again.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Harness.h"
#include "content/JsonReader.h"
#include "content/LevelFile.h"
#include "tests/TempFiles.h"

namespace {

// Builds level JSON in memory, or files in a scratch folder, hands it to the loader functions in
// content, and searches the error text they give back. The table tests start from a level known to
// load, GoodLevel or MachineLevel, let each case change it, and read the outcome through Problems.
// The round-trip tests send a parsed level through LevelToJson and back into ParseLevel, then
// compare fields. The last two tests work on real folders and files, because counting levels and
// refusing unreadable files depend on the file system.
constexpr int kPool = 10;  // the shipped colour list

// The three snakes have three different colours, so the level has three colour groups, and their
// sizes cover each allowed value once. Snakes 1 and 3 have the largest bodyStart their size
// allows, size plus one: 5 for size 4 and 11 for size 10. The cases below rely on these ids, sizes
// and colours, so changing one here means changing the expected messages too.
nlohmann::json GoodLevel() {
  return nlohmann::json::parse(R"({
    "name": "Good", "deltaX": 0, "changeSizeCam": false, "sizeCamNew": 10, "listColorRandom": [],
    "snakes": [
      {"id": 1, "pos": [0, -1], "angle": 90, "size": 4, "color": "Red", "kind": "Normal", "bodyStart": 5},
      {"id": 2, "pos": [2, -3], "angle": 180, "size": 6, "color": "Blue", "kind": "Normal", "bodyStart": 3},
      {"id": 3, "pos": [-2, -5], "angle": 0, "size": 10, "color": "Green", "kind": "Normal", "bodyStart": 11}
    ],
    "solution": [1, 2, 3], "questions": [], "garages": [], "conveyors": []
  })");
}

// Gives an empty string when the level loads and the whole error text otherwise, so one call
// serves both the tests that want success and those that want a certain message. No board is
// passed; the test of the walls calls ParseLevel itself.
std::string Problems(const nlohmann::json& json, int pool = kPool) {
  std::string error;
  auto level = content::ParseLevel(json, "level_test.json", pool, &error);
  return level ? "" : error;
}

TEST(LevelFile, EachBadFieldIsNamedWithItsFileSnakeAndField) {
  struct Case {
    const char* name;
    // Changes the case's own copy of the level in place before it is parsed.
    std::function<void(nlohmann::json&)> spoil;
    std::string expected;  // a line of the message
    // Only the case about colour groups lowers this: GoodLevel has three groups, and a pool of 2
    // cannot deal them.
    int pool = kPool;
  };
  // Expected texts carry both the list index and the id, which differ: snakes[1] is the snake with
  // id 2. The bodyStart range follows the size, from 1 to size plus one, so size 4 gives 1..5 and
  // size 6 gives 1..7, which makes 8 the first value refused for snake 2.
  const Case cases[] = {
      {"size not 4, 6 or 10", [](auto& j) { j["snakes"][1]["size"] = 5; },
       "level_test.json: snakes[1] (id 2): \"size\": 5 is not one of 4, 6, 10"},
      {"bodyStart below 1", [](auto& j) { j["snakes"][0]["bodyStart"] = 0; },
       "level_test.json: snakes[0] (id 1): \"bodyStart\": 0 is out of range 1..5"},
      {"bodyStart past the body", [](auto& j) { j["snakes"][1]["bodyStart"] = 8; },
       "level_test.json: snakes[1] (id 2): \"bodyStart\": 8 is out of range 1..7"},
      {"solution names a missing snake",
       [](auto& j) {
         // The braces become a JSON array, so the unknown id 9 sits at index 3, the index the
         // message must name.
         j["solution"] = {1, 2, 3, 9};
       },
       "level_test.json: solution[3]: names snake 9, which is not in the level"},
      {"solution leaves a snake out",
       [](auto& j) {
         j["solution"] = {1, 3};
       },
       "level_test.json: solution: leaves out snake 2 (every snake must be in it once)"},
      {"solution names a snake twice",
       [](auto& j) {
         // All three snakes are still present, so the repeated 2 is the only thing wrong with this
         // list.
         j["solution"] = {1, 2, 2, 3};
       },
       "level_test.json: solution: names snake 2 twice"},
      {"more colour groups than colours", [](auto&) {},
       "level_test.json: snakes: the level has 3 colour groups but only 2 colours can be dealt", 2},
      {"duplicate ids", [](auto& j) { j["snakes"][2]["id"] = 1; },
       "level_test.json: snakes[2] (id 1): \"id\": 1 is used twice"},
      {"unknown colour", [](auto& j) { j["snakes"][0]["color"] = "Teal"; },
       "level_test.json: snakes[0] (id 1): \"color\": \"Teal\" is not a colour"},
      {"unknown kind", [](auto& j) { j["snakes"][0]["kind"] = "Ghost"; },
       "level_test.json: snakes[0] (id 1): \"kind\": \"Ghost\" is not one of Normal, Gara, DayChuyen, "
       "Question"},
      {"solution id not a number", [](auto& j) { j["solution"][0] = "one"; },
       "level_test.json: solution[0]: expected a snake id, found \"one\""},
      {"questions names a missing snake", [](auto& j) { j["questions"] = {7}; },
       "level_test.json: questions[0]: names snake 7, which is not in the level"},
      {"questions names a snake that is not a question snake", [](auto& j) { j["questions"] = {2}; },
       "level_test.json: questions[0]: names snake 2, which is of kind Normal, not Question"},
      {"a question snake left out of questions", [](auto& j) { j["snakes"][2]["kind"] = "Question"; },
       "level_test.json: questions: leaves out snake 3, which is of kind Question (it would never show its "
       "colour)"},
      {"questions names a snake twice",
       [](auto& j) {
         // The snake must be a question snake first, or its entry in questions would already be
         // refused for its kind, as snake 2 is in an earlier case.
         j["snakes"][2]["kind"] = "Question";
         j["questions"] = {3, 3};
       },
       "level_test.json: questions[1]: names snake 3 twice"},
  };
  // The expected line is searched for, not compared with the whole message, because one change can
  // break several rules. Giving snakes[2] the id 1, for example, also leaves solution naming a
  // snake 3 that no longer exists.
  for (const Case& c : cases) {
    nlohmann::json j = GoodLevel();
    c.spoil(j);
    std::string message = Problems(j, c.pool);
    EXPECT_NE(message.find(c.expected), std::string::npos) << c.name << "\nmessage:\n" << message;
  }
}

// A board snake, a garage holding 2 and 3, and a conveyor carrying 4 and 5.
nlohmann::json MachineLevel() {
  // deltaX, changeSizeCam and sizeCamNew are left out, as are a garage's exits and a conveyor's
  // wrap, dontClick and speedOffset. The level is still expected to load without a problem, so
  // this also holds those fields to being optional. Solution lists 2 before 3, the order in which
  // the garage queue lets them out.
  return nlohmann::json::parse(R"({
    "name": "Machines", "listColorRandom": [],
    "snakes": [
      {"id": 1, "pos": [0, -1], "angle": 90, "size": 4, "color": "Red", "kind": "Normal", "bodyStart": 3},
      {"id": 2, "pos": [0, 0], "angle": 90, "size": 4, "color": "Blue", "kind": "Gara", "bodyStart": 3},
      {"id": 3, "pos": [0, 0], "angle": 90, "size": 6, "color": "Blue", "kind": "Gara", "bodyStart": 3},
      {"id": 4, "pos": [0, 0], "angle": 90, "size": 4, "color": "Green", "kind": "DayChuyen", "bodyStart": 2},
      {"id": 5, "pos": [0, 0], "angle": 90, "size": 4, "color": "Green", "kind": "DayChuyen", "bodyStart": 2}
    ],
    "solution": [1, 2, 3, 4, 5], "questions": [],
    "garages": [{"id": 1, "pos": [0, -6], "angle": 90, "snakes": [2, 3]}],
    "conveyors": [{"id": 7, "y": -6, "start": -5, "end": 5, "countSnakeShow": 5, "countSnakeDis": 0,
                   "snakes": [4, 5]}]
  })");
}

TEST(LevelFile, GarageAndConveyorProblemsNameTheMachineAndTheField) {
  struct Case {
    const char* name;
    std::function<void(nlohmann::json&)> spoil;
    // Written without the file name, which the loop puts in front.
    std::string expected;
  };
  const Case cases[] = {
      {"empty queue", [](auto& j) { j["garages"][0]["snakes"] = nlohmann::json::array(); },
       "garages[0] (id 1): \"snakes\" is empty (it needs at least one snake)"},
      {"queue names a missing snake", [](auto& j) { j["garages"][0]["snakes"][1] = 9; },
       "garages[0] (id 1) snakes[1]: names snake 9, which is not in the level"},
      {"queue names a board snake", [](auto& j) { j["garages"][0]["snakes"][0] = 1; },
       "garages[0] (id 1) snakes[0]: names snake 1 of kind Normal (expected Gara)"},
      {"a snake in two garages",
       [](auto& j) {
         // Each inner pair starts with a string, so the JSON library builds an object from these
         // braces, not an array. Snake 3 now stands in the queues of garages 1 and 2, and the
         // message names both garages by id.
         j["garages"].push_back({{"id", 2}, {"pos", {3, -6}}, {"angle", 90}, {"snakes", {3}}});
       },
       "garage 2: snake 3 is already in garage 1"},
      {"a Gara snake in no garage", [](auto& j) { j["garages"][0]["snakes"] = {2}; },
       "snakes: Gara snake 3 is in no garage (it would never come out)"},
      {"exits not three",
       [](auto& j) {
         // One point inside a list, so the loader counts 1 where it wants one exit for each of the
         // three snake sizes.
         j["garages"][0]["exits"] = {{0, -3}};
       },
       "garages[0] (id 1): \"exits\": expected three points (for 4-, 6- and 10-food snakes), found 1"},
      {"queue out of solution order",
       [](auto& j) {
         // The queue is 2 then 3, so a solution that takes 3 first could not be played.
         j["solution"] = {1, 3, 2, 4, 5};
       },
       "solution: lists snake 3 before snake 2, which comes out of garage 1 first"},
      {"countSnakeShow 0", [](auto& j) { j["conveyors"][0]["countSnakeShow"] = 0; },
       "conveyors[0] (id 7): \"countSnakeShow\" must be above 0"},
      {"start right of end", [](auto& j) { j["conveyors"][0]["start"] = 6; },
       "conveyors[0] (id 7): \"start\" (6.000000) must lie left of \"end\" (5.000000)"},
      {"empty ring", [](auto& j) { j["conveyors"][0]["snakes"] = nlohmann::json::array(); },
       "conveyors[0] (id 7): \"snakes\" is empty (it needs at least one snake)"},
      {"an empty ring entry", [](auto& j) { j["conveyors"][0]["snakes"][1] = nullptr; },
       "conveyors[0] (id 7) snakes[1]: expected a snake id, found null"},
      {"ring names a garage snake", [](auto& j) { j["conveyors"][0]["snakes"][1] = 3; },
       "conveyors[0] (id 7) snakes[1]: names snake 3 of kind Gara (expected DayChuyen)"},
      {"a DayChuyen snake on no conveyor", [](auto& j) { j["conveyors"][0]["snakes"] = {4}; },
       "snakes: DayChuyen snake 5 is on no conveyor (nothing would carry it)"},
      {"a bad tap zone",
       [](auto& j) {
         // A zone is a pair x0, x1; 2 to -2 runs from right to left.
         j["conveyors"][0]["dontClick"] = {{2, -2}};
       },
       "conveyors[0] (id 7) dontClick[0]: x0 must lie left of x1"},
      {"garages not a list", [](auto& j) { j["garages"] = 3; }, "\"garages\": expected a list"},
  };
  // The unspoiled level has to load without a problem, otherwise a message found below might come
  // from the base level and not from the case's change.
  EXPECT_EQ(Problems(MachineLevel()), "");
  for (const Case& c : cases) {
    nlohmann::json j = MachineLevel();
    c.spoil(j);
    std::string message = Problems(j);
    // The file name is joined directly to the expected text, so the problem must start right after
    // it.
    EXPECT_NE(message.find("level_test.json: " + c.expected), std::string::npos) << c.name << "\nmessage:\n"
                                                                                 << message;
  }
}

TEST(LevelFile, GaragesAndConveyorsSurviveBeingWrittenBack) {
  nlohmann::json j = MachineLevel();
  // Sets the optional machine fields that MachineLevel leaves out, since a field the writer
  // dropped would go unnoticed if it were never set. The three exits belong to the 4-, 6- and
  // 10-food snakes in that order.
  j["garages"][0]["exits"] = {{0, -3}, {0, -3.2}, {0, -3.4}};
  j["conveyors"][0]["wrap"] = 5.5;
  j["conveyors"][0]["dontClick"] = {{-4, 4}};
  j["conveyors"][0]["speedOffset"] = -1;
  std::string error;
  auto level = content::ParseLevel(j, "m.json", kPool, &error);
  ASSERT_TRUE(level) << error;
  // Going through dump and parse makes the level pass through real text, as it would in a file,
  // instead of handing the JSON value straight back.
  auto again = content::ParseLevel(nlohmann::json::parse(content::LevelToJson(*level).dump()), "m.json",
                                   kPool, &error);
  ASSERT_TRUE(again) << error;
  // Asserted, not just expected, because the next lines index the first garage and would read past
  // an empty list. The conveyor and tap zone counts below are asserted for the same reason.
  ASSERT_EQ(again->garages.size(), 1u);
  EXPECT_EQ(again->garages[0].queue, (std::vector<int>{2, 3}));
  EXPECT_EQ(again->garages[0].exits.size(), 3u);
  EXPECT_FLOAT_EQ(again->garages[0].angle, 90);
  ASSERT_EQ(again->conveyors.size(), 1u);
  const content::ConveyorDef& c = again->conveyors[0];
  EXPECT_EQ(c.id, 7);
  EXPECT_EQ(c.ring, (std::vector<int>{4, 5}));
  // The conveyor's end is 5, so 5.5 can only come from the stored wrap.
  EXPECT_FLOAT_EQ(c.WrapX(), 5.5f);
  ASSERT_EQ(c.dontClick.size(), 1u);
  EXPECT_FLOAT_EQ(c.dontClick[0].second, 4);
  // If the offset were lost, value_or would give 0 and the comparison with -1 would fail.
  EXPECT_FLOAT_EQ(c.speedOffset.value_or(0), -1);
}

TEST(LevelFile, ColoursTheLevelStoresCountTowardThePool) {
  nlohmann::json j = GoodLevel();
  // Shows first that two colours are too few for the three groups, so the success below is due to
  // the stored colour.
  EXPECT_NE(Problems(j, 2), "");
  j["listColorRandom"] = {"Pink"};
  EXPECT_EQ(Problems(j, 2), "") << "2 dealt colours and 1 stored one cover 3 groups";
  // With a pool of 3 the groups are covered without any stored colour, which leaves the unknown
  // name as the fault being tested.
  j["listColorRandom"] = {"Purple"};
  EXPECT_NE(Problems(j, 3).find("listColorRandom[0]: \"Purple\" is not a colour"), std::string::npos);
}

// A level with a larger camera of its own has its side and bottom walls that much further out, so
// its snakes may lie further out too; the top wall stays.
TEST(LevelFile, ALargerCameraWidensTheBoardItsSnakesMayLieOn) {
  content::BoardArea board;
  board.top = 2.65f;
  board.camSize = 10;
  struct Case {
    bool ownCamera;
    float camera, x, y;
    const char* problem;  // "" when the level loads
  };
  // The side walls lie at 0.5625 times the camera size: 10 gives 5.625 and 20 gives 11.25. The
  // first case sets camera 20 but not the flag, so the size is ignored and x 9 is refused. With
  // the flag, 9 fits and 12 does not, while y 3 stays above the unmoved top at 2.65. By the same
  // sum camera 5 would put the wall at 2.8125, yet x 5 loads because the board never shrinks.
  const Case cases[] = {
      {false, 20, 9, -1, "\"pos\" x: 9 is out of range (-5.625 to 5.625)"},
      {true, 20, 9, -14, ""},
      {true, 20, 12, -1, "\"pos\" x: 12 is out of range (-11.25 to 11.25)"},
      {true, 20, 0, -17, "\"pos\" y: -17 is out of range (-16 to 2.65)"},
      {true, 20, 0, 3, "\"pos\" y: 3 is out of range (-16 to 2.65)"},
      {true, 5, 5, -1, ""},  // a smaller camera keeps the board's own walls
  };
  for (const Case& c : cases) {
    nlohmann::json j = GoodLevel();
    j["changeSizeCam"] = c.ownCamera;
    j["sizeCamNew"] = c.camera;
    j["snakes"][0]["pos"] = {c.x, c.y};
    std::string error;
    auto level = content::ParseLevel(j, "level_test.json", kPool, &error, &board);
    // An empty problem text marks a case that must load.
    if (*c.problem == 0)
      EXPECT_TRUE(level) << c.x << "," << c.y << ": " << error;
    else
      EXPECT_NE(error.find(c.problem), std::string::npos) << c.x << "," << c.y << ": " << error;
  }
}

TEST(LevelFile, MissingRequiredListsAreProblems) {
  for (const char* key : {"snakes", "solution"}) {
    nlohmann::json j = GoodLevel();
    j.erase(key);
    std::string message = Problems(j);
    EXPECT_NE(message.find(key), std::string::npos) << key << ": " << message;
  }
  // A document whose top level is a list has no keys to look up, so it must be refused as a whole.
  EXPECT_NE(Problems(nlohmann::json::array()).find("expected an object"), std::string::npos);
}

TEST(LevelFile, EveryProblemOfAFileIsReportedAtOnce) {
  std::string error;
  auto level = content::LoadLevelFile(app::FixturePath("bad_fields.json"), kPool, &error);
  ASSERT_FALSE(level);
  // The three problems sit in a size, an id and the solution, so finding them all shows that the
  // loader goes on after the first one.
  for (const char* line : {"bad_fields.json: snakes[0] (id 1): \"size\": 5 is not one of 4, 6, 10",
                           "bad_fields.json: snakes[1] (id 1): \"id\": 1 is used twice",
                           "bad_fields.json: solution[1]: names snake 7, which is not in the level"})
    EXPECT_NE(error.find(line), std::string::npos) << line << "\nmessage:\n" << error;
}

TEST(LevelFile, MalformedJsonNamesItsLineAndColumn) {
  std::string error;
  EXPECT_FALSE(content::LoadLevelFile(app::FixturePath("bad_json.json"), kPool, &error));
  // Line and column describe the text of the fixture, so editing bad_json.json means changing them
  // here.
  EXPECT_NE(error.find("bad_json.json: malformed JSON at line 3, column 29"), std::string::npos) << error;

  // A missing comma: the parser notices at the next key, on the third line.
  EXPECT_FALSE(content::ParseJsonText("{\n  \"a\": 1\n  \"b\": 2\n}", "two_lines.json", &error));
  // Only the line is fixed; the column is left open. The error string was used before, and the
  // different file name keeps this search from matching the earlier message.
  EXPECT_NE(error.find("two_lines.json: malformed JSON at line 3, column "), std::string::npos) << error;
}

TEST(LevelFile, AMissingFileSaysSo) {
  std::string error;
  EXPECT_FALSE(content::LoadLevelFile(app::FixturePath("no_such_level.json"), kPool, &error));
  EXPECT_NE(error.find("no_such_level.json: cannot be read"), std::string::npos) << error;
}

TEST(LevelFile, ALevelWrittenBackReadsTheSame) {
  std::string error;
  auto level = content::ParseLevel(GoodLevel(), "good.json", kPool, &error);
  ASSERT_TRUE(level) << error;
  auto again = content::ParseLevel(nlohmann::json::parse(content::LevelToJson(*level).dump()), "good.json",
                                   kPool, &error);
  ASSERT_TRUE(again) << error;
  // Equal lengths are required before the loop, which indexes both lists with the same i.
  ASSERT_EQ(again->snakes.size(), level->snakes.size());
  for (size_t i = 0; i < level->snakes.size(); ++i) {
    // Positions and angles are compared exactly, which works because GoodLevel holds only small
    // whole numbers that floats store without rounding.
    const auto &a = level->snakes[i], &b = again->snakes[i];
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.angle, b.angle);
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.bodyStart, b.bodyStart);
  }
  EXPECT_EQ(again->solution, level->solution);
  EXPECT_EQ(again->name, level->name);
}

}  // namespace

// The game plays level_001 on to the first missing number; anything not named exactly so is not a
// level file.
TEST(LevelFile, LevelFilesCountFromTheFirstToTheFirstMissingNumber) {
  struct Case {
    const char* name;
    std::vector<std::string> files;  // under levels/; a name ending in '/' is a folder, "a>b" a link a to b
    int count;
  };
  const Case cases[] = {
      {"none", {}, 0},
      {"three in a row", {"level_001.json", "level_002.json", "level_003.json"}, 3},
      {"a gap ends the run", {"level_001.json", "level_002.json", "level_004.json"}, 2},
      {"no first level", {"level_002.json", "level_003.json"}, 0},
      {"other spellings are not level files",
       {"level_001.json", "level_02.json", "level_0002.json", "level_002.json.bak", "Level_002.json"},
       1},
      {"a folder under a level's name counts as it did", {"level_001.json", "level_002.json/"}, 2},
      {"a link to a file counts", {"level_001.json", "other.json", "level_002.json>other.json"}, 2},
      {"a link to nothing does not", {"level_001.json", "level_002.json>gone.json", "level_003.json"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop, so each case gets a folder of its own and its files do not add to
    // the next count.
    testfiles::TempDir dir("sb-levelcount");
    // Made even when the case lists no files, so "none" counts an empty folder; a missing one is
    // checked after the loop.
    std::filesystem::create_directories(dir.path() / "levels");
    for (const std::string& f : c.files) {
      // The trailing slash is tested first, then the link mark, and what remains becomes a small
      // file. A link's target is kept relative, so it is looked up beside the link in levels/:
      // other.json is found there and gone.json is not.
      if (f.ends_with('/'))
        std::filesystem::create_directories(dir.path() / "levels" / f);
      else if (const size_t arrow = f.find('>'); arrow != std::string::npos)
        std::filesystem::create_symlink(f.substr(arrow + 1), dir.path() / "levels" / f.substr(0, arrow));
      else
        std::ofstream(dir.path() / "levels" / f) << "{}";
    }
    EXPECT_EQ(content::CountLevelFiles(dir.path()), c.count);
  }
  EXPECT_EQ(content::CountLevelFiles("/nonexistent-snakebelt-folder"), 0) << "a missing folder has none";
  // The number is fixed, so adding or removing shipped levels means changing it. It also fails if
  // a number is missing among the first 200, since counting stops at the gap.
  EXPECT_EQ(content::CountLevelFiles(SNAKEBELT_DATA_DIR), 200) << "the shipped levels";
}

// A JSON file is read whole or refused with its name: missing, a folder, too large.
TEST(LevelFile, AJsonFileIsReadWholeOrRefusedWithItsName) {
  testfiles::TempDir dir("sb-jsonread");
  // One byte over the limit, the smallest size that must be refused.
  const std::string big(content::kMaxJsonBytes + 1, ' ');
  struct Case {
    const char* name;
    std::string text;      // written to the file; "/" makes it a folder, "-" leaves it missing
    const char* expected;  // part of the error, or empty when it parses
  };
  // The limit itself is allowed: at_limit.json is two brackets around kMaxJsonBytes - 2 spaces,
  // exactly 4194304 bytes, and parses as an empty list. big.json has one byte more and must be
  // refused for its size, with both numbers in the message.
  const Case cases[] = {
      {"small.json", R"({"a": [1, 2, 3]})", ""},
      {"empty.json", "", "empty.json: malformed JSON"},
      {"missing.json", "-", "missing.json: cannot be read (missing or not readable)"},
      {"folder.json", "/", "folder.json: cannot be read"},
      {"big.json", big, "big.json: the file is 4194305 bytes; at most 4194304 are read"},
      {"at_limit.json", "[" + std::string(content::kMaxJsonBytes - 2, ' ') + "]", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = dir.path() / c.name;
    // Empty text still creates a file, because opening the stream is enough; that is how
    // empty.json differs from missing.json. Binary mode keeps the byte count equal to the text's
    // length.
    if (c.text == "/")
      std::filesystem::create_directories(file);
    else if (c.text != "-")
      std::ofstream(file, std::ios::binary) << c.text;
    std::string error;
    auto json = content::ParseJsonFile(file, &error);
    if (*c.expected) {
      EXPECT_FALSE(json);
      EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    } else {
      ASSERT_TRUE(json) << error;
      std::string text;
      // The file is read a second time as plain text, because the parsed value of at_limit.json is
      // an empty list and would not show whether any spaces were lost.
      ASSERT_TRUE(content::ReadJsonFileText(file, &text, &error));
      EXPECT_EQ(text, c.text) << "every byte read";
    }
  }
}
