#pragma once
// Registers the mod windows' component types, each allowed only on a root object of its
// scene, where the windows are looked for.
void RegisterModsComponents();
