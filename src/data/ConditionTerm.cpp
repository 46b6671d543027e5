/*
 * Splits one kind:key:amount text and accepts it only when its numbers can be read: "I:12:3" gives
 * key "12", itemId 12 and amount 3.
 */
#include "data/ConditionTerm.h"

#include "data/Util.h"

std::optional<ConditionTerm> ConditionTerm::Read(const std::string& text) {
    const auto fields = Util::Split(text, ':');
    if (fields.size() != 3) {
        return std::nullopt;
    }
    ConditionTerm term;
    term.kind = fields[0].empty() ? '\0' : fields[0][0];
    term.key = fields[1];
    term.amountText = fields[2];
    if (!Util::ReadInt(term.amountText, term.amount)) {
        return std::nullopt;
    }
    // Other kinds keep itemId 0, as their key need not be a number.
    const bool itemTerm = term.kind == condition_kind::kItem || term.kind == condition_kind::kRoom;
    if (itemTerm && !Util::ReadInt(term.key, term.itemId)) {
        return std::nullopt;
    }
    return term;
}
