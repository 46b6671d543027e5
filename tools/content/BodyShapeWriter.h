#pragma once

#include "OutputTree.h"
#include "Report.h"
#include "TableScan.h"

#include <string>

namespace content {

// Writes the PhysicsEditor Box2D body files ("-phy.plist", format 1, 32 units to the metre) from
// manifest/shapes.txt. Every piece is checked as Box2D would need it (3 to 8 points, convex, no point on the line
// of its neighbours, edges longer than Box2D's slop, inside the picture), and every "physical_name" of a kind
// with "physics_customize" must be defined by one of the files.
class BodyShapeWriter {
public:
    static constexpr double kPtmRatio = 32.0;

    BodyShapeWriter(const TableScan& tables, OutputTree& out, Report& report)
        : _tables(tables), _out(out), _report(report) {}

    void build(const std::string& manifestFile);

private:
    const TableScan& _tables;
    OutputTree& _out;
    Report& _report;
};

} // namespace content
