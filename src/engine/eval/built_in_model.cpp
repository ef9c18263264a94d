/*
 * Parses the built-in model text once, on first use, and hands out the tables for each rule.
 */
#include <memory>

#include "engine/board/pattern_table.h"
#include "engine/eval/built_in_model.h"

namespace korvane {

// Made by the build from data/learned/korvane-model.txt.
extern const char* const kLearnedModelText;

const LearnedModel& builtInModel() {
    static const std::unique_ptr<LearnedModel> model =
        std::make_unique<LearnedModel>(parseModel(kLearnedModelText));
    return *model;
}

const LearnedTables* builtInTables(int rule) {
    if ((rule & kRuleRenju) != 0) return nullptr;
    const LearnedTables& tables = builtInModel().rules[rule == 0 ? 0 : 1];
    // Free-style reads rules[0] and exact five reads rules[1]. A scale of 0 marks tables that were
    // never trained.
    return tables.scale != 0 ? &tables : nullptr;
}

}  // namespace korvane
