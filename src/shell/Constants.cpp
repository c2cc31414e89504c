/*
 * Turns a scene entry into its identifier text through a switch with no default, which lets a
 * compiler warn about an entry that has no case.
 */
#include "shell/Constants.h"

namespace Loading {

std::string ToString(Constants::Scenes scene) {
  switch (scene) {
    case Constants::Scenes::MainSkins: return "MainSkins";
    case Constants::Scenes::SkinLoad: return "SkinLoad";
    case Constants::Scenes::Mods: return "Mods";
    case Constants::Scenes::Screenshots: return "Screenshots";
    case Constants::Scenes::ModInfo: return "ModInfo";
    case Constants::Scenes::Rate: return "Rate";
    case Constants::Scenes::ModLaunch: return "ModLaunch";
    case Constants::Scenes::AdPrompt: return "AdPrompt";
    case Constants::Scenes::GameLaunch: return "GameLaunch";
    case Constants::Scenes::MyMods: return "MyMods";
    case Constants::Scenes::RemovePrompt: return "RemovePrompt";
  }
  // The enum's fixed underlying type can hold numbers that match no case: 42 arrives here and
  // becomes "42".
  return std::to_string(static_cast<std::int32_t>(scene));
}

}  // namespace Loading
