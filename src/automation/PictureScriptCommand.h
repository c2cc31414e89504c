#pragma once
// The script driver's "expect-picture" command: whether the Image at a path shows its
// picture (decoded and of the size given) or nothing but its placeholder, as a served
// picture still being fetched, or one that failed, does.
class ScriptDriver;

void AddPictureScriptCommand(ScriptDriver& driver);
