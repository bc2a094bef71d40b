#pragma once
// What the level flow asks of the reward screens.
namespace RewardScreens {

// Plugs the reward roll into the end screen's seam (at boot): after a won
// level the end screen's continue opens the roll when the level offers one.
void PlugIntoScreens();

} // namespace RewardScreens
