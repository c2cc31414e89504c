#pragma once
// The script driver's "replace-with-folder data \"NAME\"": puts an empty folder in the place
// of the file NAME (a plain name, no separator) of the data folder, so that a script can
// make a later removal or read of that file fail at a moment of its choosing.
class ScriptDriver;

void AddFileScriptCommands(ScriptDriver& driver);
