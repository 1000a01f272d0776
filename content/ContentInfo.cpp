// The content library: boot-scene values, level files turned into scene objects, generated
// sprites and sounds, panel templates.
namespace content {
const char* ContentVersion() { return "1"; }
}  // namespace content
