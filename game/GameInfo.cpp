// The game's own components and records.
namespace game {
const char* GameName() { return "Snake Belt"; }
}  // namespace game
