#include "game/ui/PannelMessage.h"

#include "engine/core/Engine.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"
#include "game/core/GameServices.h"
#include "game/core/StoredValue.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/KeySave.h"

namespace game {

namespace {
constexpr float kLoadSeconds = 1.2f;  // as the win panel's claim
constexpr size_t kMaxShown = 240;     // characters of the message on screen (the log has all)
// The panel's message box holds about this many characters a line at its font size; the label
// shrinks the text further if a line still comes out too wide.
constexpr size_t kLineChars = 34;
}  // namespace

std::string PannelMessage::WrapWords(const std::string& text, size_t lineChars) {
  std::string out, line;
  auto flush = [&] {
    if (line.empty()) return;
    if (!out.empty()) out += '\n';
    out += line;
    line.clear();
  };
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of(" \n", pos);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(pos, end - pos);
    // A word longer than a line (a long file name) is cut across lines.
    while (word.size() > lineChars) {
      flush();
      line = word.substr(0, lineChars);
      word.erase(0, lineChars);
    }
    if (!word.empty()) {
      if (!line.empty() && line.size() + 1 + word.size() > lineChars) flush();
      line += line.empty() ? word : " " + word;
    }
    if (end < text.size() && text[end] == '\n') flush();
    pos = end + 1;
  }
  flush();
  return out;
}

void PannelMessage::Show(const std::string& message) {
  std::string shown = message.size() > kMaxShown ? message.substr(0, kMaxShown) + "..." : message;
  if (txtMessage) txtMessage->text = WrapWords(shown, kLineChars);
  if (GameManager* gm = GameManager::Of(GetEngine())) gm->lockAllSnake = true;
}

void PannelMessage::Btn_Next() {
  GameManager* gm = GameManager::Of(GetEngine());
  gameObject()->SetActive(false);
  if (!gm) return;
  gm->levelNow = SaturatingAdd(gm->levelNow, 1, 1, kMaxLevel);
  if (GameServices* s = GameServices::Find(GetEngine()); s && s->store)
    if (s->store->GetInt(KeySave::levelNow, 1) < gm->levelNow)
      s->store->SetInt(KeySave::levelNow, gm->levelNow);
  gm->LoadLevel(kLoadSeconds);
}

void PannelMessage::Btn_Replay() {
  gameObject()->SetActive(false);
  if (GameManager* gm = GameManager::Of(GetEngine())) gm->LoadLevel(kLoadSeconds);
}

void PannelMessage::OnDisable() {
  if (GameManager* gm = GameManager::Of(GetEngine())) gm->lockAllSnake = false;
}

}  // namespace game
