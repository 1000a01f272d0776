// KeySave is a table of constants defined in its header; this file keeps the class/file pairing and
// checks at compile time that nothing has turned the table into something with instances.
#include "game/gameplay/KeySave.h"

#include <type_traits>

namespace game {

static_assert(!std::is_default_constructible_v<KeySave>, "KeySave is a table of static keys, not an object");

}  // namespace game
