/*
 * Adds the script command "ads", which steers the simulated ad network. Check judges the words and
 * Run acts on them; both answer an empty text for success and a reason otherwise.
 */
#include "app/AdScriptCommands.h"

#include <string>

#include "app/ScriptDriver.h"
#include "platform/adsdk/MediationSdk.h"
#include "platform/core/Engine.h"

namespace {

using Args = ScriptDriver::Args;
using platform::adsdk::AdUnit;
using platform::adsdk::MediationSdk;

constexpr const char* kUsage = "ads ready|fail-show interstitial|rewarded on|off, ads manual on|off, ads close";

bool IsSwitch(const std::string& word) { return word == "on" || word == "off"; }
bool IsFormat(const std::string& word) { return word == "interstitial" || word == "rewarded"; }
// Takes any word but "interstitial" as rewarded, so IsFormat must have accepted the word first.
AdUnit UnitOf(const std::string& word) { return word == "interstitial" ? AdUnit::Interstitial : AdUnit::RewardedVideo; }

std::string Check(const Args& args) {
  if (args.empty()) return "needs a subcommand";
  const std::string& sub = args[0];
  if (sub == "ready" || sub == "fail-show") {
    if (args.size() != 3) return sub + " takes a format and on|off";
    if (!IsFormat(args[1])) return "the format must be interstitial or rewarded, found \"" + args[1] + "\"";
    if (!IsSwitch(args[2])) return "expected on or off, found \"" + args[2] + "\"";
    return "";
  }
  if (sub == "manual") {
    if (args.size() != 2) return "manual takes on|off";
    if (!IsSwitch(args[1])) return "expected on or off, found \"" + args[1] + "\"";
    return "";
  }
  if (sub == "close") return args.size() == 1 ? "" : "close takes no arguments";
  return "unknown subcommand \"" + sub + "\"";
}

// Indexes args without testing their count or spelling, so it relies on Check having accepted the
// same args.
std::string Run(ScriptContext& context, const Args& args) {
  MediationSdk& sdk = MediationSdk::Current();
  const std::string& sub = args[0];
  if (sub == "ready") {
    sdk.ForceFill(UnitOf(args[1]), args[2] == "on");
  } else if (sub == "fail-show") {
    sdk.ForceShowFailure(UnitOf(args[1]), args[2] == "on");
  } else if (sub == "manual") {
    // The switch is inverted: "manual on" turns automatic closing off.
    sdk.SetAutoClose(args[1] == "off");
  } else if (sub == "close") {
    if (!sdk.CloseAdvert()) return "no advert is on screen";
    // One frame runs after a successful close, before the command ends; with no advert on screen
    // the command fails and runs none.
    context.engine.RunFrame();
  }
  return "";
}

}  // namespace

void AddAdScriptCommands(ScriptDriver& driver) { driver.AddCommand("ads", {kUsage, Check, Run}); }
