#pragma once
// The script driver's commands beyond its built-in ones, all in one place: the app's scripts
// (tour, road tests, soak) run with every one of them.
class ScriptDriver;

void AddScriptCommands(ScriptDriver& driver);
