#pragma once
// The script driver's "ads" commands, which drive the mediation SDK's simulated network:
//   ads ready interstitial|rewarded on|off      forces loads to fill (on: one is ready at
//                                               once) or to fail (off: the loaded one goes)
//   ads fail-show interstitial|rewarded on|off  makes every show fail, or not
//   ads manual on|off                           on: adverts wait for their close button or
//                                               `ads close`; off: they close themselves when
//                                               their countdown ends
//   ads close                                   taps the advert's close button (a rewarded
//                                               video closed before its countdown ends gets
//                                               no reward), then runs one frame; fails when
//                                               no advert is on screen
class ScriptDriver;

void AddAdScriptCommands(ScriptDriver& driver);
