/*
 * Compares what an Image shows with a script's expectation, as text: the run builds either
 * placeholder or WIDTHxHEIGHT from the sprite and tests it for equality with the argument. It
 * looks once and runs no frame, so a script has to leave a picture time to arrive beforehand.
 */
#include "automation/PictureScriptCommand.h"

#include <cstdio>
#include <string>

#include "automation/ScriptDriver.h"
#include "automation/ScriptObjects.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace {

// "WIDTHxHEIGHT" as two positive sides.
bool ParseSize(const std::string& text, int& width, int& height) {
  // The extra %c catches trailing text: 64x32 fills two fields and passes, 64x32px fills three and
  // fails.
  char rest = 0;
  return std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &rest) == 2 && width > 0 && height > 0;
}

}  // namespace

void AddPictureScriptCommand(ScriptDriver& driver) {
  driver.AddCommand(
      "expect-picture",
      {"expect-picture PATH WIDTHxHEIGHT|placeholder",
       [](const ScriptDriver::Args& args) -> CommandResult {
         int width = 0, height = 0;
         if (args.size() != 2) return CommandResult::Failed("expect-picture takes a path and a size or placeholder");
         // The sides are parsed just to refuse bad text; the run uses the text itself.
         if (args[1] != "placeholder" && !ParseSize(args[1], width, height))
           return CommandResult::Failed("\"" + args[1] + "\" is neither WIDTHxHEIGHT nor placeholder");
         return script::CheckPath(args[0]);
       },
       [](ScriptContext& context, const ScriptDriver::Args& args) -> CommandResult {
         std::string why;
         platform::Object* object = script::FindObject(context.engine, args[0], why);
         if (!object) return CommandResult::Failed(why);
         auto* image = object->GetComponent<platform::Image>();
         if (!image) return CommandResult::Failed(args[0] + " has no Image");
         const auto& sprite = image->GetSprite();
         // A failed picture is answered by a transparent 1x1: the placeholder still shows.
         const auto ready = sprite ? sprite->ReadyPicture() : nullptr;
         // One side above 1 is enough, so 2x1 counts as shown and 1x1 does not. The sprite exists
         // whenever this is true, since `ready` came from it.
         const bool shown = ready && (ready->Width() > 1 || ready->Height() > 1);
         const std::string seen = !shown ? "placeholder"
                                         : std::to_string(sprite->Width()) + "x" + std::to_string(sprite->Height());
         return seen == args[1] ? CommandResult::Passed() : CommandResult::Failed(args[0] + " shows " + seen);
       }});
}
