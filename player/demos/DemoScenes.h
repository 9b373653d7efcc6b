// Scenes the player offers besides the game (`--start AssetDemo`, `--start OverlayDemo`): looks at the
// placeholder pack and the overlays, for people and tests. The game never goes there itself.
#pragma once

// Makes the demo scenes known to the scene registry; calling it again changes nothing.
void registerDemoScenes();
