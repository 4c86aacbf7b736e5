#include "shell/tables/texts.hpp"

#include "shell/tables/text_tables.hpp"

namespace vantor {

namespace {

// The bytes of every member forEachText lists; equal to the size of Texts only when the list
// names every member (all members are 8-byte aligned, so Texts has no padding).
constexpr std::size_t listedBytes() {
    std::size_t bytes = 0;
    forEachText([&](std::string_view, const auto& member) { bytes += sizeof(member); }, Texts{});
    return bytes;
}
static_assert(listedBytes() == sizeof(Texts), "forEachText must list every member of Texts");

}  // namespace

const Texts& textsOf(Language language) {
    return language == Language::english ? kEnglishTexts : kGermanTexts;
}

}  // namespace vantor
