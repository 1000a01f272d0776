#include "engine/render/RendererChoice.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace eng {

namespace {

bool EnvironmentSaysYes(const char* name) {
  const char* v = std::getenv(name);
  return v && (std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0 || std::strcmp(v, "yes") == 0);
}

// A render node is what Mesa's hardware drivers open; NVIDIA's own driver has its device instead
// (older set-ups have no render node for it).
bool HasGpuDevice() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().starts_with("renderD")) return true;
  return std::filesystem::exists("/dev/nvidiactl", ec);
}

}  // namespace

std::string_view RendererKindName(RendererKind kind) {
  switch (kind) {
    case RendererKind::Auto:
      return "auto";
    case RendererKind::Accelerated:
      return "gpu";
    case RendererKind::Software:
      return "software";
  }
  return "auto";
}

MachineFacts ProbeMachine() {
  MachineFacts facts;
  facts.softwareEnvironment = EnvironmentSaysYes("SNAKEBELT_SOFTWARE_RENDER");
#if defined(__linux__) && !defined(__ANDROID__)
  facts.probed = true;
  facts.gpuDevice = HasGpuDevice();
  facts.softwareGlForced = EnvironmentSaysYes("LIBGL_ALWAYS_SOFTWARE");
#endif
  return facts;
}

RendererDecision ChooseRenderer(RendererKind asked, const MachineFacts& facts) {
  // Asked for by name, a kind is used as asked: the command line outranks the environment.
  if (asked == RendererKind::Software) return {true, ""};
  if (asked == RendererKind::Accelerated) return {false, ""};
  if (facts.softwareEnvironment) return {true, "SNAKEBELT_SOFTWARE_RENDER is set"};
  if (!facts.probed) return {false, ""};
  if (facts.softwareGlForced)
    return {true, "LIBGL_ALWAYS_SOFTWARE is set, so OpenGL would draw on the CPU too"};
  if (!facts.gpuDevice)
    return {true, "no GPU found (no render node in /dev/dri), so OpenGL would draw on the CPU too"};
  return {false, ""};
}

}  // namespace eng
