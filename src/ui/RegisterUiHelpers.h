#pragma once
// Registers the presentation helpers' component types (colour groups and changers, pop-in,
// pixels-per-unit adjuster, localised label, click catcher, back-key mark).
void RegisterUiHelpers();
