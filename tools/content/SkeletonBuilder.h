#pragma once

#include "ArtPainter.h"
#include "OutputTree.h"
#include "Report.h"
#include "TableScan.h"

#include <string>

namespace content {

// Writes the cat's skeleton "images/main/main2.json" (Spine 3.8 JSON), its atlas "main2.atlas" (the 3.x text
// form) and the atlas page "main2.png". The rig is a standing cat: hip, body, head, arms, legs and tail, with the
// four clothing slots "other-hat", "other-neck", "other-left" and "other-right". Every clothes item of the item
// table gets its attachment in the "default" skin, named after its picture without ".png" (shoes twice, with
// "-left" and "-right"); the starting clothes 30000, 30001 and 30002 are worn in the set-up pose.
//
// Units: the skeleton is about 1540 units tall with the feet at y = -350, so that at the level's 0.5 load
// scale and 0.073 node scale the cat is the 56-pixel height of its body and stands on its foot edge.
class SkeletonBuilder {
public:
    static constexpr const char* kSkeletonFile = "images/main/main2.json";
    static constexpr const char* kAtlasFile = "images/main/main2.atlas";
    static constexpr const char* kPageFile = "images/main/main2.png";

    SkeletonBuilder(const TableScan& tables, ArtPainter& painter, OutputTree& out, Report& report)
        : _tables(tables), _painter(painter), _out(out), _report(report) {}

    bool build();

private:
    const TableScan& _tables;
    ArtPainter& _painter;
    OutputTree& _out;
    Report& _report;
};

} // namespace content
