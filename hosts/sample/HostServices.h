#pragma once

#include <string>

// Gives the services stand-in what only a host can: the simulated video's on-screen overlay.
void installHostServiceViews();

// Makes the content pack findable: the given folder, or else the pack this build made, when it exists.
void useAssets(const std::string& assetsDir);
