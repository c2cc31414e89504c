#pragma once
// The script driver's "back" command: presses the back key (as Escape does in a window),
// then runs one frame. Where no button on the topmost scene is marked for it, nothing
// happens and the command still passes.
class ScriptDriver;

void AddBackScriptCommand(ScriptDriver& driver);
