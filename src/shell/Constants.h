#pragma once
// The catalogue of the app's scenes. A scene is named by the identifier text of its entry;
// the numbers are fixed because authored scene data stores them.
#include <cstdint>
#include <string>

namespace Loading {

class Constants {
 public:
  enum class Scenes : std::int32_t {
    MainSkins = 0,
    SkinLoad = 1,
    Mods = 2,
    Screenshots = 3,
    ModInfo = 4,
    Rate = 5,
    ModLaunch = 6,
    AdPrompt = 7,
    GameLaunch = 8,
    MyMods = 9,
    RemovePrompt = 10,
  };
};

// The scene name of an entry; a value outside the catalogue (only authored data can hold
// one) becomes its decimal digits, which name no scene.
std::string ToString(Constants::Scenes scene);

}  // namespace Loading
