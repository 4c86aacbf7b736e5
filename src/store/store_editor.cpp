#include "store/store_editor.hpp"

#include <optional>
#include <string>

#include "console/keys.hpp"
#include "screenparts/base_list_prompt.hpp"
#include "screenparts/notice.hpp"
#include "store/store_contents.hpp"
#include "store/store_screen.hpp"

namespace vantor {

namespace {

constexpr int kPageStep = 12;
constexpr std::int64_t kMostByRight = 2000;  // Right never goes above this
constexpr std::int64_t kQuickStep = 100;     // digit d sets 100 x d

// Left lowers any quantity by one, down to 0.
std::int64_t decreased(std::int64_t quantity) {
    return quantity > 0 ? quantity - 1 : quantity;
}

// Right raises a quantity by one up to 2,000; a larger quantity read from the file becomes
// 2,000.
std::int64_t increased(std::int64_t quantity) {
    return quantity + 1 > kMostByRight ? kMostByRight : quantity + 1;
}

std::optional<int> digitOf(std::string_view key) {
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') return key[0] - '0';
    return std::nullopt;
}

enum class StoreExit { leave, anotherBase };

// One base's store on the screen, from its choice until ESC or "A".
class StoreSession {
  public:
    StoreSession(TextConsole& console, const Interface& ui, Savegame& game, int base)
        : console_(console),
          ui_(ui),
          game_(game),
          base_(base),
          shown_(game.store(base)),
          store_(shown_, ui.names) {}

    StoreExit run(std::string_view baseName) {
        drawStoreScreen(console_, ui_.texts, baseName);
        selected_ = drawItemList(console_, store_, kFirstItem);
        // Keys are tested in the order of the editor's key table; other keys are ignored. The
        // loop does nothing else while it waits, so it blocks in waitKey instead of polling.
        for (;;) {
            const std::string key = console_.waitKey();
            if (keys::isChar(key, keys::kEscape)) {
                return StoreExit::leave;
            } else if (keys::isExtended(key, keys::kUp)) {
                scrollTo(selected_ - 1);
            } else if (keys::isExtended(key, keys::kDown)) {
                scrollTo(selected_ + 1);
            } else if (keys::isExtended(key, keys::kPageUp)) {
                scrollTo(selected_ - kPageStep);
            } else if (keys::isExtended(key, keys::kPageDown)) {
                scrollTo(selected_ + kPageStep);
            } else if (keys::isExtended(key, keys::kLeft)) {
                change(decreased(store_.quantity(selected_)));
            } else if (const auto digit = digitOf(key)) {
                change(kQuickStep * *digit);
            } else if (keys::isExtended(key, keys::kRight)) {
                change(increased(store_.quantity(selected_)));
            } else if (keys::isEitherCase(key, 's')) {
                save();
            } else if (keys::isEitherCase(key, 'a')) {
                return StoreExit::anotherBase;
            }
        }
    }

  private:
    void scrollTo(int item) { selected_ = drawItemList(console_, store_, item); }

    // The change goes into the store in memory at once; only the selected row is redrawn, also
    // when the quantity stays at its bound.
    void change(std::int64_t quantity) {
        store_.setQuantity(selected_, quantity);
        drawSelectedLine(console_, store_, selected_);
    }

    // The store goes to the file first, and only over what the screen was drawn from; the
    // message follows once it is on the disk. Every message stands on row 23 and is blanked
    // after SPACE. When another program changed the store in the file (or put another file
    // under the name), the store is read again from the file; when no backup could be made,
    // the list shows the quantities as edited, still unsaved.
    void save() {
        const WriteOutcome outcome = game_.writeStore(base_, shown_, store_.quantities());
        if (outcome) shown_ = store_.quantities();
        const std::string text = outcome
                                     ? std::string(ui_.texts.store.saved.text)
                                     : notWrittenText(ui_.texts, outcome, game_.basesFileName());
        showNotice(console_, kMessagePlace, text, [&] {
            if (outcome.kind == WriteOutcome::Kind::changedByOther) {
                shown_ = game_.store(base_);
                store_ = StoreContents(shown_, ui_.names);
            }
            selected_ = drawItemList(console_, store_, selected_);
        });
    }

    static constexpr NoticePlace kMessagePlace{23, 8, 7, 0, true, 70};

    TextConsole& console_;
    const Interface& ui_;
    Savegame& game_;
    int base_;
    StoreQuantities shown_;  // the store as read: what the screen was drawn from
    StoreContents store_;
    int selected_ = kFirstItem;
};

}  // namespace

void runStoreEditor(TextConsole& console, const Interface& ui, Savegame& game) {
    const BaseListTexts baseList{ui.texts.store.title.text, ui.texts.store.basePrompt.text,
                                 ui.texts.baseList.noBase.text};
    // The bases are listed once; "A" goes back to this list without a new scan.
    const std::vector<std::string> bases = game.openBases();
    for (;;) {
        const std::optional<int> base = chooseBase(console, bases, baseList);
        if (!base) break;
        // The store is read afresh on every choice: changes not saved are dropped.
        StoreSession session(console, ui, game, *base);
        if (session.run(bases.at(static_cast<std::size_t>(*base - 1))) == StoreExit::leave) break;
    }
    game.endEditing();
}

}  // namespace vantor
