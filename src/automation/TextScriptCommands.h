#pragma once
// The script driver's text field commands. Each first gives the field at PATH the focus,
// as a tap does (it fails when the field cannot edit: hidden, not interactable, or not on
// the topmost scene), then runs one frame:
//   type PATH "TEXT"             each character as one typed text event
//   compose PATH "TEXT" [CARET]  the input method's composition ("" drops it)
//   paste PATH "TEXT"            TEXT on the clipboard, then the paste key
//   expect-field PATH "TEXT"     the field's value (composition aside) is TEXT
class ScriptDriver;

void AddTextScriptCommands(ScriptDriver& driver);
