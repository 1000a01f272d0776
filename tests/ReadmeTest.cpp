// The README tells players and makers the truth: the command line it shows is the one the game
// takes, and the folders it describes are there.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

const std::filesystem::path kRoot = std::filesystem::path(SNAKEBELT_FIXTURE_DIR) / ".." / "..";

// A file that cannot be opened yields an empty string, which the tests catch with their assertions
// on emptiness.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The text between a "## Title" heading and the next heading.
std::string Section(const std::string& text, const std::string& title) {
  // The newline in the search makes the title match to its end, so a longer heading that starts
  // alike is passed over. A missing heading gives an empty string, and the last section runs to
  // the end of the text.
  size_t at = text.find("## " + title + "\n");
  if (at == std::string::npos) return {};
  size_t end = text.find("\n## ", at + 3);
  return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// Repeats fold into one entry, and a match stops at the first character that is neither a
// lower-case letter nor a hyphen.
std::set<std::string> Options(const std::string& text) {
  std::set<std::string> out;
  static const std::regex option("--[a-z][a-z-]*");
  for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it) out.insert(it->str());
  return out;
}

TEST(Readme, ItsCommandLineIsTheOneTheGameTakes) {
  const std::string readme = ReadFile(kRoot / "README.md");
  ASSERT_FALSE(readme.empty());
  const std::string section = Section(readme, "Command line");
  ASSERT_FALSE(section.empty());
  // The inner search finds the opening fence and the outer one the closing fence, so options named
  // only in the prose below do not count as shown.
  const std::string synopsis = section.substr(0, section.find("```", section.find("```") + 3));
  const std::set<std::string> shown = Options(synopsis), taken = Options(app::UsageText());
  for (const std::string& o : taken)
    EXPECT_TRUE(shown.count(o)) << o << " is in --help but not in the README";
  for (const std::string& o : shown)
    EXPECT_TRUE(taken.count(o)) << o << " is in the README but not in --help";
}

TEST(Readme, TheFoldersOfItsCodeLayoutExist) {
  const std::string section = Section(ReadFile(kRoot / "README.md"), "Layout of the code");
  ASSERT_FALSE(section.empty());
  // Only a lower-case name at the start of a line, followed by a slash and a space, counts as a
  // folder.
  static const std::regex folder("\n([a-z]+)/ ");
  int seen = 0;
  for (std::sregex_iterator it(section.begin(), section.end(), folder), end; it != end; ++it, ++seen)
    EXPECT_TRUE(std::filesystem::is_directory(kRoot / (*it)[1].str())) << (*it)[1].str();
  // Without this floor, a layout the pattern no longer matches would check nothing and still pass.
  EXPECT_GE(seen, 8);
}

}  // namespace
