#include "game/gameplay/GaraManager.h"
