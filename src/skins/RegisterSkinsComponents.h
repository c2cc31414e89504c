#pragma once
// Registers the skins' component types (Skin, SkinLoadWindow) for scene files.
void RegisterSkinsComponents();
