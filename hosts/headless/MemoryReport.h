#pragma once

#include <cstdio>

// The memory a run held by the engine's own counters (textures in memory and as uploaded, font atlas pages,
// decoded images, the level world), now and at their most, the largest cached textures, and the process's peak
// resident size, as "koboru: memory: ..." lines for people and for scripts/bench.
void printMemoryReport(std::FILE* out);
