/*
 * Searches one text for another, comparing bytes directly or through a folding predicate that
 * needs no lowered copies.
 */
#include "sdk/currencies/ConverterExtensions.h"

#include <algorithm>

namespace SDK::Monetization::Currencies {

namespace {

// Bytes outside A-Z pass unchanged, so accented UTF-8 letters match only in the same case.
char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool ConverterExtensions::Contains(std::optional<std::string_view> source, std::string_view toCheck,
                                   StringComparison comparison) {
    // Tested first, so an absent source fails even for an empty toCheck.
    if (!source) return false;
    if (toCheck.empty()) return true;
    if (comparison == StringComparison::Ordinal) return source->find(toCheck) != std::string_view::npos;
    const auto same = [](char a, char b) { return Folded(a) == Folded(b); };
    return std::search(source->begin(), source->end(), toCheck.begin(), toCheck.end(), same) != source->end();
}

}  // namespace SDK::Monetization::Currencies
