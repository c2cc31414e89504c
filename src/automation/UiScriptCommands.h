#pragma once
// The script driver's scrolling commands, and an expect-visible that sees clipping:
//   drag PATH DX DY      a user's drag from the centre of the object's visible part, DX, DY
//                        reference pixels in screenshot directions (DY > 0 moves down),
//                        over a few frames, released at once (a scroll view flings on)
//   scroll PATH DY       turns the mouse wheel DY notches over that point (DY > 0 towards
//                        the user: further down the content), then runs one frame
//   expect-visible PATH  true only for an object that shows and has a part on screen inside
//                        every clipping viewport (RectMask) above it
class ScriptDriver;

void AddUiScriptCommands(ScriptDriver& driver);
