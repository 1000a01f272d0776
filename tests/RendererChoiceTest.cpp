// Which renderer a window gets: the automatic choice on machines with and without a GPU, the
// player's --renderer forcing either way, and the command line's words for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/render/RendererChoice.h"

namespace {

using eng::MachineFacts;
using eng::RendererKind;

MachineFacts Linux(bool gpu) {
  MachineFacts f;
  f.probed = true;
  f.gpuDevice = gpu;
  return f;
}

TEST(RendererChoice, TheSoftwareRendererWhereOpenGlWouldDrawOnTheCpu) {
  MachineFacts mesaForced = Linux(true);
  mesaForced.softwareGlForced = true;
  MachineFacts envForced = Linux(true);
  envForced.softwareEnvironment = true;
  MachineFacts unprobed;  // a platform where a missing GPU cannot be seen
  struct Case {
    const char* what;
    RendererKind asked;
    MachineFacts facts;
    bool software;
    const char* why;  // a word the reason must hold; "" when no reason is due
  } cases[] = {
      {"auto, a GPU", RendererKind::Auto, Linux(true), false, ""},
      {"auto, no GPU", RendererKind::Auto, Linux(false), true, "/dev/dri"},
      {"auto, Mesa told to draw on the CPU", RendererKind::Auto, mesaForced, true, "LIBGL_ALWAYS_SOFTWARE"},
      {"auto, the game's environment switch", RendererKind::Auto, envForced, true,
       "SNAKEBELT_SOFTWARE_RENDER"},
      {"auto, nothing to probe", RendererKind::Auto, unprobed, false, ""},
      {"gpu asked for, no GPU", RendererKind::Accelerated, Linux(false), false, ""},
      {"gpu asked for, environment switch", RendererKind::Accelerated, envForced, false, ""},
      {"software asked for, a GPU", RendererKind::Software, Linux(true), true, ""},
  };
  for (const Case& c : cases) {
    eng::RendererDecision d = eng::ChooseRenderer(c.asked, c.facts);
    EXPECT_EQ(d.software, c.software) << c.what;
    if (*c.why)
      EXPECT_NE(d.why.find(c.why), std::string::npos) << c.what << ": " << d.why;
    else
      EXPECT_TRUE(d.why.empty()) << c.what << ": " << d.why;  // nothing to explain when asked by name
  }
}

TEST(RendererChoice, TheCommandLineNamesTheKind) {
  struct Case {
    std::vector<std::string> args;
    RendererKind kind;
  } cases[] = {
      {{}, RendererKind::Auto},
      {{"--renderer", "auto"}, RendererKind::Auto},
      {{"--renderer", "gpu"}, RendererKind::Accelerated},
      {{"--renderer", "software"}, RendererKind::Software},
      {{"--software-render"}, RendererKind::Software},
      {{"--software-render", "--renderer", "gpu"}, RendererKind::Accelerated},  // the last word holds
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = {"snakebelt"};
    for (const auto& a : c.args) argv.push_back(a.c_str());
    std::string error;
    auto o = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->renderer, c.kind) << eng::RendererKindName(c.kind);
  }
  for (const char* bad : {"opengl", "", "GPU"}) {
    std::vector<const char*> argv = {"snakebelt", "--renderer", bad};
    std::string error;
    EXPECT_FALSE(app::ParseOptions(3, argv.data(), &error)) << bad;
    EXPECT_NE(error.find("--renderer needs auto, gpu or software"), std::string::npos) << error;
  }
  std::vector<const char*> missing = {"snakebelt", "--renderer"};
  std::string error;
  EXPECT_FALSE(app::ParseOptions(2, missing.data(), &error));
}

}  // namespace
