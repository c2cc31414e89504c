/*
 * Registers the script command that swaps a file of the data folder for an empty folder of the
 * same name; the check admits a bare name, and the run refuses what is not a regular file before
 * it removes and creates.
 */
#include "automation/FileScriptCommands.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "automation/ScriptDriver.h"

void AddFileScriptCommands(ScriptDriver& driver) {
  driver.AddCommand(
      "replace-with-folder",
      {"replace-with-folder data \"NAME\"",
       [](const ScriptDriver::Args& args) -> CommandResult {
         if (args.size() != 2 || args[0] != "data")
           return CommandResult::Failed("replace-with-folder takes data and one file name");
         // The length 3 keeps the NUL in the set; a plain C string would end before it.
         if (args[1].empty() || args[1] == "." || args[1] == ".." ||
             args[1].find_first_of(std::string("/\\\0", 3)) != std::string::npos)
           return CommandResult::Failed("replace-with-folder takes a plain file name, found \"" + args[1] + "\"");
         return CommandResult::Passed();
       },
       [](ScriptContext& context, const ScriptDriver::Args& args) -> CommandResult {
         const std::filesystem::path file = context.data / args[1];
         std::error_code error;
         // symlink_status does not follow links, so a link to a file is refused rather than
         // removed.
         if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, error)))
           return CommandResult::Failed("there is no file " + file.string());
         if (!std::filesystem::remove(file, error) || !std::filesystem::create_directory(file, error))
           return CommandResult::Failed("cannot replace " + file.string() + " with a folder: " + error.message());
         return CommandResult::Passed();
       }});
}
