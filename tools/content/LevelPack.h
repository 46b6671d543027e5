#pragma once

#include "LabelRenderer.h"
#include "OutputTree.h"
#include "Report.h"
#include "TableScan.h"

#include <string>

namespace content {

// Writes every level map of the pack into "level/mirrowen/": one for each level of the level table (from its
// description in manifest/levels/<key>.txt, or from the level template when it has none) and one for any
// further description, plus the shared tileset of all physical kinds.
class LevelPack {
public:
    static constexpr const char* kMapFolder = "level/mirrowen/";

    LevelPack(const TableScan& tables, OutputTree& out, Report& report) : _tables(tables), _out(out), _report(report) {}

    void build(const std::string& descriptionFolder, LabelRenderer& labels);

private:
    const TableScan& _tables;
    OutputTree& _out;
    Report& _report;
};

} // namespace content
