#pragma once
// The script driver's "summary [TITLE]" command: prints what the run has shown so far, for
// a person reading the end of a tour: the screenshots written and where, the files that
// expect-file found in the data folder (installed) and the pictures folder (saved), and
// each hand-over to the desktop opener. It checks nothing and always passes.
class ScriptDriver;

void AddSummaryScriptCommand(ScriptDriver& driver);
