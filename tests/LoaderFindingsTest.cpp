// Files that once crashed, hung or fooled the loaders (tests/fixtures/findings, also the seeds of
// the fuzz targets): each is refused with a message that names the field and the problem. And the
// reader's rules underneath: the library's explanation kept, values echoed short, whole numbers
// never narrowed, colours exactly #RRGGBB.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/Harness.h"
#include "content/BootConfig.h"
#include "content/JsonReader.h"
#include "content/LevelFile.h"
#include "content/Scenes.h"

namespace {

const std::filesystem::path kDataDir = SNAKEBELT_DATA_DIR;

// Sends a file to the loader its name calls for and returns the message of the refusal. Names
// starting with boot_ go to the boot config loader, the others to the level loader. A file that is
// accepted fails the calling test.
std::string LoadFinding(const std::string& name) {
  std::filesystem::path file = app::FixturePath("findings/" + name);
  std::string error;
  int files = content::CountLevelFiles(kDataDir);
  // The shipped config has to load first: it shows that the loader accepts a good file, and it
  // supplies the board that level positions are measured against.
  auto shipped = content::LoadBootConfig(kDataDir / "boot.json", files, &error);
  EXPECT_TRUE(shipped) << error;
  // Searching backwards from position 0 can match at the very start alone, so boot_ later in a
  // name does not count.
  if (name.rfind("boot_", 0) == 0) {
    EXPECT_FALSE(content::LoadBootConfig(file, files, &error)) << name << " was accepted";
  } else {
    content::BoardArea board = content::BoardOf(*shipped);
    EXPECT_FALSE(content::LoadLevelFile(file, 10, &error, &board)) << name << " was accepted";
  }
  return error;
}

TEST(LoaderFindings, EachIsRefusedNamingTheFieldAndTheProblem) {
  // The huge numbers fail at different stages. 1e400 does not fit a double, so the parser itself
  // gives up. 1e39 and 3.5e38 fit a double but not a float, whose limit is about 3.4e38, and are
  // called unusable. 1e30 fits a float and is stopped by the field's range.
  struct Case {
    const char* file;
    const char* expected;  // part of the message
  };
  // The wrapping rows use numbers that would look valid if cut to 32 bits: 4294967300 is 2^32 + 4
  // and would become size 4, and 4294967304 would become layer 8. 9223372036854775808 is 2^63, one
  // more than a signed 64-bit number holds.
  const Case cases[] = {
      {"level_huge_number.json",
       "level_huge_number.json: unreadable JSON at line 1, column 1: number overflow"},
      {"boot_coin_claim_huge.json", "number overflow parsing '1e400'"},
      {"level_deep_pos.json", "nest deeper than 32 levels at line 1, column "},
      {"level_deep_garages.json", "nest deeper than 32 levels"},
      {"boot_deep.json", "nest deeper than 32 levels"},
      {"level_pos_inf.json", "snakes[0] (id 1): \"pos\" x: 1e+39 is not a usable number"},
      {"level_angle_inf.json", "snakes[1] (id 2): \"angle\": 1e+39 is not a usable number"},
      {"level_deltax_huge.json", "\"deltaX\": 3.5e+38 is not a usable number"},
      {"level_pos_off_board.json", "snakes[2] (id 3): \"pos\" x: 1e+30 is out of range (-5.625 to 5.625)"},
      {"level_cam_huge.json", "\"sizeCamNew\": 1e+30 is out of range (above 0, up to 100)"},
      {"boot_slot_x_huge.json", "board.slots[5]: \"x\": 3.5e+38 is not a usable number"},
      {"boot_wall_thickness_negative.json",
       "board: \"wallThickness\": -0.5 is out of range (above 0, up to 10)"},
      {"boot_slot_width_negative.json", "board: \"slotWidth\": -1.45 is out of range (0.2 to 3)"},
      {"boot_slot_top_below_bottom.json", "\"parkY\": 8.05 must lie below \"slotTop\": 1"},
      {"boot_collider_radius_negative.json", "snake: \"colliderRadius\": -0.3 is out of range (0.05 to 1)"},
      {"boot_sphere_cast_negative.json", "flow: \"r_SphereCast\": -0.25 is out of range (above 0, up to 2)"},
      {"boot_belt_speed_tiny.json", "belt: \"speedMove\": 1e-30 is out of range (0.1 to 1000)"},
      {"boot_slots_3007.json", "board: \"slots\": 3007 entries; at most 12"},
      {"level_size_wraps.json", "snakes[1] (id 2): \"size\": 4294967300 is out of range"},
      {"level_id_wraps.json", "snakes[0]: \"id\": 9223372036854775808 is out of range"},
      {"level_no_snakes.json", "\"snakes\": a level needs at least one snake"},
      {"level_bad_slash.json",
       "malformed JSON at line 1, column 8: syntax error while parsing value - invalid literal"},
      {"boot_colour_not_hex.json",
       "board: \"backGroundColor\": \"#8fd3cz\" is not a colour written exactly #RRGGBB"},
      {"boot_colour_short.json", "\"backGroundColor\": \"#8fd3c\" is not a colour"},
      {"boot_layer_wraps.json", "snake: \"snakeLayer\": 4294967304 is not a layer 0..31"},
  };
  for (const Case& c : cases) {
    std::string message = LoadFinding(c.file);
    EXPECT_NE(message.find(c.expected), std::string::npos) << c.file << "\nmessage:\n" << message;
  }
}

TEST(LoaderFindings, ALongValueIsEchoedShort) {
  std::string message = LoadFinding("level_long_value.json");
  // The key and the start of the value must survive the cut, so that the entry can still be found
  // in the file.
  EXPECT_NE(message.find("\"color\": \"RRRR"), std::string::npos) << message.substr(0, 300);
  // Measures line by line, since a message may list several problems and be long as a whole.
  for (size_t start = 0, end; start < message.size(); start = end + 1) {
    end = message.find('\n', start);
    // The last line may lack a line end; it then runs to the end of the message, and the next step
    // ends the loop.
    if (end == std::string::npos) end = message.size();
    EXPECT_LT(end - start, 300u) << "a message line of " << end - start << " characters";
  }
}

TEST(LoaderFindings, EveryFindingFileIsInTheTable) {
  // A new finding must come with its expected message, so it is checked, not only not crashed on.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(app::FixturePath("findings"))) {
    ++files;
    EXPECT_FALSE(LoadFinding(e.path().filename().string()).empty()) << e.path();
  }
  // The 25 rows of the table and level_long_value.json make 26. The bound also keeps an empty
  // directory from passing.
  EXPECT_GE(files, 26);
}

TEST(JsonReader, EchoCutsScalarsAndNamesListsBySize) {
  EXPECT_EQ(content::Echo(nlohmann::json(5)), "5");
  EXPECT_EQ(content::Echo(nlohmann::json("Rde")), "\"Rde\"");
  EXPECT_EQ(content::Echo(nlohmann::json::array({1, 2, 3})), "a list of 3");
  EXPECT_EQ(content::Echo(nlohmann::json::object({{"a", 1}})), "an object of 1 keys");
  std::string longText = content::Echo(nlohmann::json(std::string(5000, 'x')));
  EXPECT_LE(longText.size(), 90u);
  // The closing quote is kept after the dots, so a shortened text still reads as a string.
  EXPECT_EQ(longText.substr(longText.size() - 4), "...\"");
}

TEST(JsonReader, WholeNumbersAreNeverNarrowed) {
  // Both ends of int are accepted and one past the top is not. Empty is expected wherever the
  // value would have to be changed to fit: 4294967300 must not turn into 4, nor 1.5 into 1, and a
  // number in quotes is still text.
  struct Case {
    const char* text;
    std::optional<int> expected;
  };
  const Case cases[] = {
      {"7", 7},
      {"-2147483648", -2147483648},
      {"2147483647", 2147483647},
      {"2147483648", std::nullopt},
      {"4294967300", std::nullopt},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775808", std::nullopt},
      {"1.5", std::nullopt},
      {"\"3\"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(content::AsInt(nlohmann::json::parse(c.text)), c.expected) << c.text;
}

TEST(JsonReader, NumbersOutsideTheirRangeNameKeyValueAndRange) {
  content::JsonReader r("t.json");
  auto j = nlohmann::json::parse(R"({"a": 0, "b": 1e39, "c": 3, "d": 5000000000})");
  // Zero lies outside Positive(5), so the fallback 1 comes back and a problem is noted. The
  // fallbacks in this test differ from the values in the file, which shows which of the two was
  // returned.
  EXPECT_EQ(r.Number(j, "a", "s", content::Positive(5), 1), 1);
  EXPECT_EQ(r.Number(j, "b", "s", 2), 2);
  EXPECT_EQ(r.Number(j, "c", "s", content::Range{0, 2}, 0), 0);
  EXPECT_EQ(r.Int(j, "d", "s", 0, 100, 9), 9);
  // The same 3 that was refused above passes with the wider range and adds no problem, so five
  // reads leave four problems.
  EXPECT_EQ(r.Int(j, "c", "s", 0, 100, 9), 3);
  // Stops here on a wrong count, because the lines below index four entries.
  ASSERT_EQ(r.Problems().size(), 4u) << r.Message();
  EXPECT_EQ(r.Problems()[0], "t.json: s: \"a\": 0 is out of range (above 0, up to 5)");
  EXPECT_EQ(r.Problems()[1], "t.json: s: \"b\": 1e+39 is not a usable number (too large)");
  EXPECT_EQ(r.Problems()[2], "t.json: s: \"c\": 3 is out of range (0 to 2)");
  EXPECT_EQ(r.Problems()[3], "t.json: s: \"d\": 5000000000 is out of range (0 to 100)");
}

TEST(BootColour, OnlyExactlyHashAndSixHexDigits) {
  struct Case {
    const char* text;
    bool ok;
  };
  // "# 8fd3c", "#-8fd3c" and "#0x8fd3" have the right length of seven, and a lenient number parser
  // would take the blank, the sign or the 0x. They show that each character is checked, not just
  // the length.
  const Case cases[] = {{"#8fd3c4", true},  {"#8FD3C4", true},  {"#000000", true},   {"#8fd3cz", false},
                        {"#8fd3c", false},  {"8fd3c4", false},  {"#8fd3c45", false}, {"# 8fd3c", false},
                        {"#-8fd3c", false}, {"#0x8fd3", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(content::ParseColor(c.text).has_value(), c.ok) << c.text;
  // The rows above show what is accepted; this one shows that the digits end up in the right
  // channels.
  EXPECT_EQ(*content::ParseColor("#8fd3c4"), eng::Color::Rgb(0x8fd3c4));
}

}  // namespace
