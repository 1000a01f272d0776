// Which SDL renderer a window gets. A GPU draws the game fastest; without one, the only OpenGL a
// machine offers is a software rasteriser (Mesa's llvmpipe), which draws the same picture more
// slowly than SDL's own software renderer and loads tens of megabytes of GL and LLVM to do it. So
// the automatic choice takes the software renderer where no GPU can be reached, and says why; the
// player can force either way (--renderer gpu|software).
#pragma once

#include <string>
#include <string_view>

namespace eng {

enum class RendererKind {
  Auto,         // the GPU when the machine has one, else the software renderer
  Accelerated,  // SDL's accelerated renderer (OpenGL or another GPU backend), software if it fails
  Software,     // SDL's software renderer, with no GL loaded at all
};

/// "auto", "gpu", "software": the command line's words for the kinds.
std::string_view RendererKindName(RendererKind kind);

/// What the automatic choice looks at. ProbeMachine() fills it in; tests make their own.
struct MachineFacts {
  bool probed = false;               // a platform where a missing GPU can be seen (Linux): else GPU assumed
  bool gpuDevice = false;            // a GPU render node (/dev/dri/renderD*) or NVIDIA's device
  bool softwareGlForced = false;     // LIBGL_ALWAYS_SOFTWARE: Mesa is told to rasterise on the CPU
  bool softwareEnvironment = false;  // SNAKEBELT_SOFTWARE_RENDER=1 (or true, yes)
};

/// Looks at this machine: device nodes and environment only, nothing is loaded or opened.
MachineFacts ProbeMachine();

struct RendererDecision {
  bool software = false;
  /// Why the software renderer was taken when nobody asked for it by name; empty otherwise.
  std::string why;
};

/// The renderer for `asked` on a machine like `facts`.
RendererDecision ChooseRenderer(RendererKind asked, const MachineFacts& facts);

}  // namespace eng
