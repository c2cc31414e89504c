#pragma once
// What the script driver's commands share: quoting and number parsing for messages and
// argument checks, object paths (Scene/Object/Child by names), and the pixel space of a
// reference-size screenshot (origin top left) that positions and rects are shown in.
#include <string>
#include <vector>

#include "automation/CommandResult.h"
#include "platform/base/Math.h"

namespace platform {
class Engine;
class Object;
}  // namespace platform

namespace script {

std::string Quote(const std::string& text);
std::string Join(const std::vector<std::string>& items);
// A finite number taking the whole text.
bool ParseNumber(const std::string& text, double& value);
// A whole number of zero or more taking the whole text.
bool ParseCount(const std::string& text, long& value);

std::vector<std::string> SplitPath(const std::string& path);
// Passed for a well-formed object path, else failed with the problem.
CommandResult CheckPath(const std::string& path);
// The object at `path` in the loaded scenes, or null with `why` saying what is missing.
platform::Object* FindObject(platform::Engine& engine, const std::string& path, std::string& why);

// Whether a click on `hit` reaches `object`'s line: the object itself, a child of it, or a
// parent that takes the clicks of what it holds.
bool SameLine(const platform::Object& hit, const platform::Object& object);

// Canvas units (origin lower left) and screenshot pixels (origin top left) share x and flip
// y, so one flip converts either way.
platform::Vec2 FlipY(platform::Vec2 p);
platform::Rect ToScreenshot(const platform::Rect& canvas);
std::string FormatPoint(platform::Vec2 p);
// `canvas` in canvas units, shown as "(left, top, width x height)" in screenshot pixels.
std::string FormatRect(const platform::Rect& canvas);

}  // namespace script
