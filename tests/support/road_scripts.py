"""Script lines the Python road tests share."""


def mod_road_to_install(entry):
    """The mod road from a tap on the catalogue entry at `entry` (an object path) to the tap on
    install: screenshots, both description pages, the rate prompt closed, the unlock advert
    watched."""
    return f"""tap {entry}/Button
wait 1.5
expect-scene Screenshots
tap Screenshots/Canvas/NextButton
wait 1.5
tap ModInfo/Canvas/NextButton
wait 1
tap ModInfo/Canvas/NextButton
wait 1.5
expect-scene ModLaunch
tap Rate/Canvas/Dialog/CloseButton
wait 0.5
tap ModLaunch/Canvas/Panel/DownloadGroup/DownloadButton
wait 1
tap AdPrompt/Canvas/Dialog/WatchButton
wait 4.5
tap ModLaunch/Canvas/Panel/InstallGroup/InstallButton
"""
