/*
 * Pairs the texts and display tables of each language into one object that screens receive by
 * reference, and checks a pressed key against the answer letters of that object's language.
 */
#include "tables/interface.hpp"

#include "console/keys.hpp"

namespace vantor {

const Interface& interfaceOf(Language language) {
    // Both pairs are built on the first call and kept in static storage, so the returned reference
    // stays valid after the call. They hold references only; the texts and tables themselves are
    // not copied.
    static const Interface german{textsOf(Language::german), referenceTablesOf(Language::german)};
    static const Interface english{textsOf(Language::english),
                                   referenceTablesOf(Language::english)};
    // German is the fallback: a value other than english gets it.
    return language == Language::english ? english : german;
}

bool isYesKey(const Interface& ui, std::string_view key) {
    // Only the first character of the answer text counts, "J" in German and "Y" in English. The
    // text must not be empty, because front() on an empty view is undefined.
    return keys::isEitherCase(key, ui.texts.answers.yes.text.front());
}

bool isNoKey(const Interface& ui, std::string_view key) {
    return keys::isChar(key, keys::kEscape) ||
           keys::isEitherCase(key, ui.texts.answers.no.text.front());
}

}  // namespace vantor
