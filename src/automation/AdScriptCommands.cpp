/*
 * Adds the script command "ads", which steers the simulated ad network from a test script. Check
 * judges the words alone and never touches the SDK, while Run turns the same words into calls on
 * the current MediationSdk. Run indexes its arguments without testing them, so it relies on Check
 * having passed them first.
 */
#include "automation/AdScriptCommands.h"

#include <string>

#include "automation/ScriptDriver.h"
#include "platform/adsdk/MediationSdk.h"
#include "platform/core/Engine.h"

namespace {

using Args = ScriptDriver::Args;
using platform::adsdk::AdUnit;
using platform::adsdk::MediationSdk;

constexpr const char* kUsage = "ads ready|fail-show interstitial|rewarded on|off, ads manual on|off, ads close";

bool IsSwitch(const std::string& word) { return word == "on" || word == "off"; }
bool IsFormat(const std::string& word) { return word == "interstitial" || word == "rewarded"; }
// Every word but "interstitial" becomes RewardedVideo, so the word must have passed IsFormat
// before.
AdUnit UnitOf(const std::string& word) { return word == "interstitial" ? AdUnit::Interstitial : AdUnit::RewardedVideo; }

CommandResult Check(const Args& args) {
  if (args.empty()) return CommandResult::Failed("needs a subcommand");
  const std::string& sub = args[0];
  if (sub == "ready" || sub == "fail-show") {
    // The count includes the subcommand itself: "ads ready rewarded on" arrives as ready,
    // rewarded, on, which makes 3.
    if (args.size() != 3) return CommandResult::Failed(sub + " takes a format and on|off");
    if (!IsFormat(args[1]))
      return CommandResult::Failed("the format must be interstitial or rewarded, found \"" + args[1] + "\"");
    if (!IsSwitch(args[2])) return CommandResult::Failed("expected on or off, found \"" + args[2] + "\"");
    return CommandResult::Passed();
  }
  if (sub == "manual") {
    if (args.size() != 2) return CommandResult::Failed("manual takes on|off");
    if (!IsSwitch(args[1])) return CommandResult::Failed("expected on or off, found \"" + args[1] + "\"");
    return CommandResult::Passed();
  }
  if (sub == "close")
    return args.size() == 1 ? CommandResult::Passed() : CommandResult::Failed("close takes no arguments");
  return CommandResult::Failed("unknown subcommand \"" + sub + "\"");
}

CommandResult Run(ScriptContext& context, const Args& args) {
  MediationSdk& sdk = MediationSdk::Current();
  const std::string& sub = args[0];
  if (sub == "ready") {
    sdk.ForceFill(UnitOf(args[1]), args[2] == "on");
  } else if (sub == "fail-show") {
    sdk.ForceShowFailure(UnitOf(args[1]), args[2] == "on");
  } else if (sub == "manual") {
    // The sense is inverted: "manual on" gives SetAutoClose(false), and "manual off" gives true.
    sdk.SetAutoClose(args[1] == "off");
  } else if (sub == "close") {
    // With no advert to close the command fails here, before a frame is run.
    if (!sdk.CloseAdvert()) return CommandResult::Failed("no advert is on screen");
    context.engine.RunFrame();
  }
  // A subcommand without a branch above would also end here and pass, so a new one needs its case
  // in both Check and Run.
  return CommandResult::Passed();
}

}  // namespace

void AddAdScriptCommands(ScriptDriver& driver) { driver.AddCommand("ads", {kUsage, Check, Run}); }
