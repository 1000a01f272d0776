#include "game/gameplay/DataLevel.h"

namespace game {

bool DataLevel::DoneLevel() const {
  return true;
}
void DataLevel::UseBooster_Shuffle() {}
void DataLevel::CheckSnakeOutGara() {}
void DataLevel::CheckSnakeQuestionDone() {}
std::vector<SnakeManager*> DataLevel::GetSnake_BoosterSort_NoSnaske(int, SnakeColor) {
  return {};
}
void DataLevel::Awake() {}
void DataLevel::Start() {}
DataLevel::~DataLevel() = default;
std::vector<SnakeManager*>* DataLevel::ListOfColor(SnakeColor) {
  return nullptr;
}
void DataLevel::LoadNewColorSnake() {}
void DataLevel::LoadLevel() {}
eng::Sequence DataLevel::StartSequence() {
  co_return;
}

}  // namespace game
