#pragma once

// Gives the services stand-in what only a host can: the simulated video's on-screen overlay.
void installHostServiceViews();
