#pragma once

#include <string>

// One visit of the collection book; handed out by value, all texts empty for an unknown visit.
struct VisitSetting {
    std::string name;
    // Sprite-frame name.
    std::string picture;
    std::string desc;
    // Requirement lists the book shows, condition strings; empty ones are skipped.
    std::string visit_1;
    std::string visit_2;
    std::string visit_3;
    // While this condition fails the book shows "???" instead of the texts.
    std::string collection_condition;
};
