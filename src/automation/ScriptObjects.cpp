/*
 * Turns script words into numbers and scene objects, and engine values back into message text.
 * CheckPath and FindObject both read a path through SplitPath, and FindObject uses the first two
 * parts unchecked, so a path must have passed CheckPath first. Rects are converted from canvas
 * units only when they are formatted.
 */
#include "automation/ScriptObjects.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <memory>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Screen.h"

namespace script {

namespace {

std::vector<std::string> NamesOf(const std::vector<std::shared_ptr<platform::Object>>& objects) {
  std::vector<std::string> names;
  for (const auto& o : objects)
    if (!o->IsDestroyed()) names.push_back(Quote(o->Name()));
  return names;
}

}  // namespace

std::string Quote(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    // Escapes a quote and a backslash the way script arguments write them; a newline becomes \n so
    // that the message stays on one line.
    if (c == '"' || c == '\\') quoted += '\\';
    if (c == '\n')
      quoted += "\\n";
    else
      quoted += c;
  }
  return quoted + "\"";
}

std::string Join(const std::vector<std::string>& items) {
  std::string joined;
  for (const auto& item : items) joined += (joined.empty() ? "" : ", ") + item;
  return joined.empty() ? "none" : joined;
}

bool ParseNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtod reports overflow through errno and never clears it, so an old error would fail a good
  // number. The end test refuses "12px", and isfinite refuses "inf" and "nan", which strtod
  // accepts. `value` may be changed even when the answer is false.
  errno = 0;
  value = std::strtod(text.c_str(), &end);
  return errno == 0 && end == text.c_str() + text.size() && std::isfinite(value);
}

bool ParseCount(const std::string& text, long& value) {
  if (text.empty() || text[0] == '-') return false;
  char* end = nullptr;
  errno = 0;
  // Base 10 is fixed so that "010" reads as 10 and not as octal 8.
  value = std::strtol(text.c_str(), &end, 10);
  return errno == 0 && end == text.c_str() + text.size();
}

std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  // getline gives no last empty part: "Main/Play/" splits into Main and Play, while "Main//Play"
  // keeps an empty middle part, which CheckPath refuses.
  std::istringstream in(path);
  while (std::getline(in, part, '/')) parts.push_back(part);
  return parts;
}

CommandResult CheckPath(const std::string& path) {
  auto parts = SplitPath(path);
  if (parts.size() < 2) return CommandResult::Failed("an object path is Scene/Object[/Child...], found " + Quote(path));
  for (const auto& part : parts)
    if (part.empty()) return CommandResult::Failed("the object path " + Quote(path) + " has an empty part");
  return CommandResult::Passed();
}

platform::Object* FindObject(platform::Engine& engine, const std::string& path, std::string& why) {
  auto parts = SplitPath(path);
  std::vector<std::string> loaded;
  std::string firstProblem;
  bool sceneFound = false;
  for (const auto& handle : engine.Scenes().LoadedScenes()) {
    platform::Scene* scene = handle.Get();
    if (!scene) continue;
    loaded.push_back(Quote(scene->Name()));
    // Several loaded scenes may share a name, so a miss in one goes on to the next.
    if (scene->Name() != parts[0]) continue;
    sceneFound = true;
    platform::Object* object = nullptr;
    for (const auto& root : scene->Roots())
      if (root->Name() == parts[1] && !root->IsDestroyed()) {
        object = root.get();
        break;
      }
    std::string problem;
    if (!object) problem = "scene " + Quote(parts[0]) + " has no root object " + Quote(parts[1]) + " (roots: " +
                           Join(NamesOf(scene->Roots())) + ")";
    // Parts 0 and 1 were the scene and the root. A missing child makes `object` null, which ends
    // the loop with `problem` naming the deepest object reached.
    for (std::size_t i = 2; object && i < parts.size(); ++i) {
      platform::Object* child = object->FindChild(parts[i]);
      if (!child) problem = Quote(object->Path()) + " has no child " + Quote(parts[i]) + " (children: " +
                            Join(NamesOf(object->Children())) + ")";
      object = child;
    }
    if (object) return object;
    // When every scene of that name misses, the first one's problem is reported.
    if (firstProblem.empty()) firstProblem = problem;
  }
  why = sceneFound ? firstProblem : "no loaded scene is named " + Quote(parts[0]) + " (loaded: " + Join(loaded) + ")";
  return nullptr;
}

// Climbs from `hit` looking for `object`, then from `object`'s parent looking for `hit`. Two
// siblings share only a parent, so they answer false.
bool SameLine(const platform::Object& hit, const platform::Object& object) {
  for (const platform::Object* o = &hit; o; o = o->Parent())
    if (o == &object) return true;
  for (const platform::Object* o = object.Parent(); o; o = o->Parent())
    if (o == &hit) return true;
  return false;
}

// On a canvas 1080 high, y 100 becomes 980, and 980 becomes 100 again.
platform::Vec2 FlipY(platform::Vec2 p) { return {p.x, platform::Screen::CanvasSize().y - p.y}; }

// A rect's y is its lower edge on the canvas but its top in a screenshot, so the height is added
// before flipping: y 100 with height 50 on a 1080 canvas gives 930.
platform::Rect ToScreenshot(const platform::Rect& r) {
  return {r.x, platform::Screen::CanvasSize().y - (r.y + r.height), r.width, r.height};
}

std::string FormatPoint(platform::Vec2 p) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(1) << "(" << p.x << ", " << p.y << ")";
  return out.str();
}

std::string FormatRect(const platform::Rect& canvas) {
  const platform::Rect r = ToScreenshot(canvas);
  std::ostringstream out;
  out << std::fixed << std::setprecision(1) << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
  return out.str();
}

}  // namespace script
