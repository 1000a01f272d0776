// Level progress events: the bridge's single instance and set-up, the three events with their one
// "missionName" parameter, the JSON lines sink (one parsed object per event, appended, timestamp and
// session), and a sink that cannot write: it never throws and says so once in the log.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "game/analytics/Tidewave_Api.h"
#include "game/core/GameServices.h"

namespace {

namespace fs = std::filesystem;
using game::Tidewave_Api;

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
 public:
  // The folder name joins the running test's name and the process id, so test processes running
  // side by side do not share a folder. current_test_info() is null outside a running test, so a
  // TempDir has to be made inside a test body.
  TempDir() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    path_ = fs::temp_directory_path() /
            ("sb_analytics_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    // A folder left by a run that was cut short may carry the same name, so it is emptied before
    // use.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing, which in a destructor would
    // end the whole test program.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// A malformed line makes parse throw and so fails the calling test. A file that cannot be opened
// gives an empty list, which is why callers check the size before indexing.
std::vector<nlohmann::json> ReadLines(const fs::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// An engine with services whose analytics sink is `sink`, and a bridge made in it.
struct BridgeWorld {
  explicit BridgeWorld(eng::AnalyticsSink* sink) {
    engine.GetLog().SetEcho(false);
    services.analytics = sink;
    // The services join the engine before the bridge is created, so the bridge can already reach
    // the sink in its own set-up.
    engine.AddModule(&services);
    engine.BeginBatch();
    bridge = engine.CreateObject("Tidewave")->AddComponent<Tidewave_Api>();
    engine.EndBatch();
  }
  // Declared before the engine, so the engine is destroyed first and its pointer to this module
  // stays valid until then. The sink is held by raw pointer too and has to outlive the whole
  // struct.
  game::GameServices services;
  eng::Engine engine;
  Tidewave_Api* bridge = nullptr;
};

TEST(Tidewave_Api, EventsCarryTheLevelAsMissionName) {
  eng::MemoryAnalyticsSink sink;
  BridgeWorld w(&sink);
  EXPECT_EQ(Tidewave_Api::Of(w.engine), w.bridge);
  // Checked before any event is sent, so this one set-up comes from creating the bridge and not
  // from a first event.
  EXPECT_EQ(sink.SetupCount(), 1);
  EXPECT_TRUE(w.bridge->gameObject()->Persistent());

  Tidewave_Api::Of(w.engine)->LevelStart(12);
  Tidewave_Api::Of(w.engine)->LevelFail(12);
  Tidewave_Api::Of(w.engine)->LevelComplete(12);
  ASSERT_EQ(sink.Events().size(), 3u);
  const char* kinds[] = {"level_start", "level_fail", "level_complete"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(sink.Events()[i].kind, kinds[i]);
    EXPECT_EQ(sink.Events()[i].params, (eng::AnalyticsParams{{"missionName", "Level_12"}}));
  }
}

TEST(Tidewave_Api, ASecondBridgeGoesAndTheFirstStays) {
  eng::MemoryAnalyticsSink sink;
  BridgeWorld w(&sink);
  w.engine.BeginBatch();
  eng::GameObject* second = w.engine.CreateObject("Tidewave2");
  second->AddComponent<Tidewave_Api>();
  w.engine.EndBatch();
  EXPECT_EQ(Tidewave_Api::Of(w.engine), w.bridge);
  // The second object is already marked destroyed when the batch ends, before any frame has run.
  EXPECT_TRUE(second->IsDestroyed());
  // A frame passes and the lookup is repeated, so that clearing away the second bridge cannot take
  // the first one's place as the found instance.
  w.engine.Frame(1.0f / 60);
  EXPECT_EQ(Tidewave_Api::Of(w.engine), w.bridge);
  Tidewave_Api::Of(w.engine)->LevelStart(1);
  EXPECT_EQ(sink.Events().size(), 1u);
}

TEST(Tidewave_Api, WithoutASinkEventsGoNowhere) {
  BridgeWorld w(nullptr);
  w.bridge->LevelStart(3);  // no crash, nothing to see
  // This engine has no services module, a different case from the one above, where services exist
  // but their sink is null.
  eng::Engine bare;
  bare.BeginBatch();
  auto* lone = bare.CreateObject("Tidewave")->AddComponent<Tidewave_Api>();
  bare.EndBatch();
  lone->LevelFail(3);  // no services at all
}

TEST(JsonlAnalyticsSink, WritesOneParsedObjectPerEventAndAppends) {
  TempDir dir;
  const fs::path folder = dir.Path() / "save" / "nested";  // made on demand
  std::string session;
  {
    // The inner block closes this sink before the file is read again below. The world is declared
    // after the sink and so goes first, while its sink pointer is still good.
    eng::JsonlAnalyticsSink sink(folder, nullptr);
    session = sink.SessionId();
    BridgeWorld w(&sink);
    Tidewave_Api::Of(w.engine)->LevelStart(3);
    Tidewave_Api::Of(w.engine)->LevelFail(3);
    Tidewave_Api::Of(w.engine)->LevelComplete(3);
    // Flushed line by line: readable while the sink is still open.
    EXPECT_EQ(ReadLines(sink.FilePath()).size(), 3u);
  }
  const auto lines = ReadLines(folder / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  const char* kinds[] = {"level_start", "level_fail", "level_complete"};
  const std::regex utc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)");
  const std::regex hex16("[0-9a-f]{16}");
  for (size_t i = 0; i < 3; ++i) {
    const nlohmann::json& line = lines[i];
    EXPECT_EQ(line["kind"], kinds[i]);
    EXPECT_EQ(line["params"], (nlohmann::json{{"missionName", "Level_3"}}));
    EXPECT_TRUE(std::regex_match(line["utc"].get<std::string>(), utc)) << line["utc"];
    EXPECT_EQ(line["session"], session);
    EXPECT_TRUE(std::regex_match(line["session"].get<std::string>(), hex16));
    // Exactly kind, params, utc and session: an extra key fails here even if the four checks above
    // pass.
    EXPECT_EQ(line.size(), 4u) << line.dump();
  }

  // A later run appends under its own session; nothing earlier is lost.
  eng::JsonlAnalyticsSink again(folder, nullptr);
  EXPECT_NE(again.SessionId(), session);
  again.Event("level_start", {{"missionName", "Level_4"}});  // set up on first use
  const auto all = ReadLines(folder / "analytics.jsonl");
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[3]["params"]["missionName"], "Level_4");
  EXPECT_EQ(all[3]["session"], again.SessionId());
}

TEST(JsonlAnalyticsSink, AnUnfinishedLastLineIsEndedBeforeAppending) {
  TempDir dir;
  const fs::path file = dir.Path() / "analytics.jsonl";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // sink opens the file. The last line has no newline, so an event appended directly would be
  // glued to the fragment and neither could be parsed.
  std::ofstream(file)
      << R"({"kind":"level_start","params":{"missionName":"Level_1"},"utc":"2026-12-29T22:30:00Z","session":"a"})"
      << "\n"
      << R"({"kind":"level_fa)";  // the power went
  eng::JsonlAnalyticsSink sink(dir.Path(), nullptr);
  sink.Event("level_start", {{"missionName", "Level_2"}});
  std::ifstream in(file);
  std::vector<std::string> lines;
  // Read as raw text, because ReadLines would throw on the broken second line.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(nlohmann::json::accept(lines[0]));
  EXPECT_EQ(lines[1], R"({"kind":"level_fa)") << "the broken line is kept as it was";
  ASSERT_TRUE(nlohmann::json::accept(lines[2]));
  EXPECT_EQ(nlohmann::json::parse(lines[2])["params"]["missionName"], "Level_2");
}

TEST(JsonlAnalyticsSink, LineShapeIsFixed) {
  using namespace std::chrono;
  const sys_seconds when = sys_days{year{2026} / 12 / 29} + hours{22} + minutes{30};
  EXPECT_EQ(eng::JsonlAnalyticsSink::FormatUtc(when), "2026-12-29T22:30:00Z");
  // The exact text pins the key order (utc before session, parameters in the order given) and the
  // escaping: a quote becomes \" and a line break becomes \n, so one event stays on one line.
  EXPECT_EQ(eng::JsonlAnalyticsSink::FormatLine("level_start", {{"missionName", "Level_1"}, {"a\"b", "c\n"}},
                                                when, "00ff"),
            R"({"kind":"level_start","params":{"missionName":"Level_1","a\"b":"c\n"},)"
            R"("utc":"2026-12-29T22:30:00Z","session":"00ff"})");
  // Bytes that are not UTF-8 are replaced, not thrown about.
  const std::string line =
      eng::JsonlAnalyticsSink::FormatLine("k", {{"p", std::string("\xff\xfe")}}, when, "s");
  // The bytes 0xff and 0xfe occur nowhere in valid UTF-8, and the JSON library's default dump
  // throws on them.
  EXPECT_TRUE(nlohmann::json::accept(line));
}

TEST(JsonlAnalyticsSink, ASinkThatCannotWriteSaysSoOnceAndNeverThrows) {
  TempDir dir;
  // A regular file stands where the sink wants its folder, so the folder cannot be created.
  const fs::path notAFolder = dir.Path() / "file";
  std::ofstream(notAFolder) << "I am a file";

  eng::Log log;
  log.SetEcho(false);
  eng::JsonlAnalyticsSink sink(notAFolder, &log);
  BridgeWorld w(&sink);  // the bridge's set-up finds it cannot write
  EXPECT_FALSE(sink.Healthy());
  EXPECT_NO_THROW({
    Tidewave_Api::Of(w.engine)->LevelStart(1);
    Tidewave_Api::Of(w.engine)->LevelFail(1);
    Tidewave_Api::Of(w.engine)->LevelComplete(1);
    sink.Setup();
  });
  EXPECT_FALSE(sink.Healthy());
  // The three events count as dropped; the extra Setup() call does not.
  EXPECT_EQ(sink.Dropped(), 3);
  // This log belongs to the sink alone, as the world's engine has its own. The temporary path
  // itself contains "analytics", so a line naming the folder is counted too.
  int analyticsLines = 0;
  for (const std::string& line : log.Lines())
    if (line.find("analytics") != std::string::npos) {
      ++analyticsLines;
      EXPECT_NE(line.find(notAFolder.string()), std::string::npos)
          << "the message names the folder: " << line;
    }
  EXPECT_EQ(analyticsLines, 1);
  EXPECT_EQ(fs::file_size(notAFolder), std::string("I am a file").size()) << "the file is left alone";
}

TEST(JsonlAnalyticsSink, AWriteThatFailsMidRunIsReportedOnce) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  TempDir dir;
  // Removing the temporary folder later deletes the link, not the device it points to.
  fs::create_symlink("/dev/full", dir.Path() / "analytics.jsonl");  // opens, then every write fails
  eng::Log log;
  log.SetEcho(false);
  eng::JsonlAnalyticsSink sink(dir.Path(), &log);
  sink.Setup();
  EXPECT_TRUE(sink.Healthy());
  for (int i = 0; i < 5; ++i) EXPECT_NO_THROW(sink.Event("level_start", {{"missionName", "Level_1"}}));
  EXPECT_FALSE(sink.Healthy());
  // The event that discovers the failure is lost as well, so all five count, while the log keeps a
  // single line.
  EXPECT_EQ(sink.Dropped(), 5);
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(NullAnalyticsSink, TakesEverythingAndKeepsNothing) {
  // A real sink object that discards events, unlike the null pointer case above.
  eng::NullAnalyticsSink sink;
  BridgeWorld w(&sink);
  EXPECT_NO_THROW(Tidewave_Api::Of(w.engine)->LevelStart(1));
}

}  // namespace
