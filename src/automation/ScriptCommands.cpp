/*
 * Hands the driver to the groups of commands in turn, so that one call adds them all. It must come
 * before a script is loaded, since loading refuses unknown commands. Should two groups use one
 * name, the later replaces the earlier.
 */
#include "automation/ScriptCommands.h"

#include "automation/AdScriptCommands.h"
#include "automation/BackScriptCommand.h"
#include "automation/FileScriptCommands.h"
#include "automation/GridScriptCommands.h"
#include "automation/PictureScriptCommand.h"
#include "automation/ScriptDriver.h"
#include "automation/SoakScriptCommands.h"
#include "automation/SummaryScriptCommand.h"
#include "automation/TextScriptCommands.h"
#include "automation/UiScriptCommands.h"

void AddScriptCommands(ScriptDriver& driver) {
  // One line for each file of commands: AddXxxScriptCommands(driver);
  AddAdScriptCommands(driver);
  AddBackScriptCommand(driver);
  AddGridScriptCommands(driver);
  AddPictureScriptCommand(driver);
  AddUiScriptCommands(driver);
  AddSoakScriptCommands(driver);
  AddSummaryScriptCommand(driver);
  AddTextScriptCommands(driver);
  AddFileScriptCommands(driver);
}
