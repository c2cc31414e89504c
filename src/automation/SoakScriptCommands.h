#pragma once
// The script driver's "soak" commands: a seeded random walk over whatever is on screen,
// for long runs that look for crashes, stray errors and growing memory.
//   soak lap ACTIONS SEED       ACTIONS random actions: taps on the visible buttons that
//                               a click would reach, drags on visible scroll views, waits,
//                               the back key, advert readiness, show failures and manual
//                               closing switched on and off, closes of the advert on screen.
//                               Prints the lap's figures (actions, frames, memory).
//   soak home SCENE             drives the app back to SCENE: closes adverts, presses back,
//                               else taps buttons at random; fails when SCENE is not the
//                               topmost scene after a bounded number of steps
//   soak expect-memory MB       the lowest resident memory of the later half of the laps
//                               after the first (which fills caches) is at most MB above the
//                               lowest of the earlier half
//   soak expect-errors [TEXT...] every error line logged since the first lap holds one of
//                               the TEXTs (the errors the app logs by design); prints how
//                               many of each there were
// Positions are picked from what is on screen, never from fixed paths, so the walk keeps
// working as scenes change.
class ScriptDriver;

void AddSoakScriptCommands(ScriptDriver& driver);
