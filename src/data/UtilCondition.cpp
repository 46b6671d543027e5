/*
 * Interprets condition strings against the player's record: one function tests them, one words
 * them for display and one takes their price. All three cut the text at commas and let
 * ConditionTerm read each piece, but they differ on a piece that cannot be read: the test fails as
 * a whole, while display and payment skip it and go on.
 */
#include "data/ConditionTerm.h"
#include "data/ItemHelper.h"
#include "data/LanguageHelper.h"
#include "data/Util.h"
#include "record/GameRecord.h"
#include "record/User.h"

namespace {

constexpr const char* kUnknownItem = "???";
// Between an item's name and its count; a text-table entry where the language spaces them apart.
constexpr const char* kCountMarkKey = "count_mark";
constexpr const char* kCountMark = "x";
constexpr const char* kMoneyMark = "$";

// With amount 3, a value of 3 or 4 holds and 2 does not; with amount 0, a single owned piece
// already fails.
bool holds(const ConditionTerm& term, int value) {
    return term.amount == 0 ? value == 0 : value >= term.amount;
}

} // namespace

// Terms are joined by "and", and the first failing one ends the check. Needing 2 of an item and 0
// coins holds with 3 items and an empty wallet, but fails with 1 coin.
bool Util::CheckCondition(const std::string& condition) {
    const auto& record = Koboru::GameRecord::getInstance();
    for (const auto& text : Split(condition, ',')) {
        const auto term = ConditionTerm::Read(text);
        if (!term) {
            return false;
        }
        int value = 0;
        switch (term->kind) {
        case condition_kind::kItem:
            value = record.GetUsableItemCount(term->itemId);
            break;
        case condition_kind::kMoney:
            value = record.GetMoney();
            break;
        case condition_kind::kRoom:
            value = record.GetItemUsedInRoomCount(term->itemId);
            break;
        case condition_kind::kSystemItem:
            value = record.GetSystemItemCount(term->key);
            break;
        // A term that reads well but has a kind not listed above fails the condition, so an
        // unknown requirement keeps content locked.
        default:
            return false;
        }
        if (!holds(*term, value)) {
            return false;
        }
    }
    return true;
}

std::string Util::GetConditionString(const std::string& condition, const std::string& separator, bool hideUnknown) {
    std::string result;
    const std::string countMark = LanguageHelper::getString(kCountMarkKey, kCountMark);
    for (const auto& text : Split(condition, ',')) {
        const auto term = ConditionTerm::Read(text);
        if (!term) {
            continue;
        }
        std::string piece;
        switch (term->kind) {
        case condition_kind::kItem:
        case condition_kind::kRoom:
            // Hiding goes by the total item count, not by the usable or in-room counts that
            // CheckCondition compares. The amount is appended either way, so a hidden item still
            // shows how many are needed.
            if (hideUnknown && Koboru::GameRecord::getInstance().GetItemCount(term->itemId) == 0) {
                piece = kUnknownItem;
            } else {
                piece = ItemHelper::getItemSetting(term->key).name;
            }
            piece += countMark + term->amountText;
            break;
        case condition_kind::kMoney:
            piece = kMoneyMark + term->amountText;
            break;
        default:
            break;
        }
        // The first non-empty piece starts the text without a separator in front of it.
        if (result.empty()) {
            result = std::move(piece);
        } else {
            result += separator + piece;
        }
    }
    return result;
}

// Nothing here compares the price with the balance; CheckCondition on the same text tells
// beforehand whether the terms hold.
void Util::PayCondition(const std::string& cost) {
    auto& user = Koboru::User::getInstance();
    for (const auto& text : Split(cost, ',')) {
        const auto term = ConditionTerm::Read(text);
        // A cost never credits: a negative amount (which any balance satisfies) pays nothing.
        if (!term || term->amount <= 0) {
            continue;
        }
        // Room and system-item terms are requirements without a price: they pass through here and
        // take nothing.
        if (term->kind == condition_kind::kItem) {
            user.getBag().removeItem(term->itemId, term->amount);
        } else if (term->kind == condition_kind::kMoney) {
            user.subMoney(term->amount);
        }
    }
}
