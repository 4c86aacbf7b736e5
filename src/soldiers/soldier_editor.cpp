#include "soldiers/soldier_editor.hpp"

#include <optional>

#include "console/keys.hpp"
#include "records/soldier_record.hpp"
#include "soldiers/auto_pass.hpp"
#include "soldiers/soldier_edits.hpp"
#include "soldiers/soldier_list.hpp"
#include "soldiers/soldier_screen.hpp"

namespace vantor {

namespace {

class SoldierEditor {
  public:
    SoldierEditor(TextConsole& console, SaveFolder& file, const EditorSettings& settings,
                  bool& autoPassActive)
        : console_(console),
          file_(file),
          values_(editValues(settings)),
          autoPassActive_(autoPassActive) {}

    void run() {
        file_.openSaveFile(kSoldierFile);
        if (!showSoldier()) return leaveWithoutSoldier();
        for (;;) {
            const std::string key = nextKey(console_, autoPassActive_);
            if (keys::is(key, keys::kEscape)) {
                file_.closeFiles();
                return;
            }
            if (!handle(key)) continue;  // the screen stays as it is
            if (!showSoldier()) return leaveWithoutSoldier();
        }
    }

  private:
    // The key table in the order of its tests; false for a key that changes nothing.
    bool handle(const std::string& key) {
        if (keys::isLetter(key, 'w')) {
            writeEdit(file_, position_.recordOffset, reviveSoldier());
        } else if (keys::isExtended(key, keys::kRight)) {
            stepForward(position_);
        } else if (keys::isExtended(key, keys::kLeft)) {
            if (stepBackward(position_)) console_.beep();
        } else if (auto edit = singleValueEdit(key, shown_, values_)) {
            writeEdit(file_, position_.recordOffset, *edit);
        } else if (keys::isLetter(key, 'y')) {
            automaticPass(position_, autoPassActive_);
        } else if (autoPassActive_ || keys::isLetter(key, 'z')) {
            // While a pass runs, every other key and the absence of one carry it on.
            maximiseShownSoldier(file_, position_, values_, autoPassActive_);
        } else {
            return false;
        }
        return true;
    }

    // Finds the soldier from the current position and draws it; false when the file holds no
    // soldier. The end of the list ends a running pass.
    bool showSoldier() {
        const FoundSoldier found = findSoldier(file_, position_);
        for (int i = 0; i < found.beeps; ++i) console_.beep();
        if (found.reachedEnd) autoPassActive_ = false;
        if (!found.soldier) return false;
        shown_ = *found.soldier;
        drawSoldierScreen(console_, shown_);
        return true;
    }

    // Without any soldier there is nothing to page through: the editor says so once, waits for
    // SPACE and goes back to the main menu instead of looping at the front of the file.
    void leaveWithoutSoldier() {
        drawNoSoldierScreen(console_);
        console_.awaitSpace();
        file_.closeFiles();
    }

    TextConsole& console_;
    SaveFolder& file_;
    const EditValues values_;
    bool& autoPassActive_;
    ListPosition position_{};  // byte 0, forward on every entry
    SoldierRecord shown_{};    // the record on the screen, read after the latest handled key
};

}  // namespace

void runSoldierEditor(TextConsole& console, SaveFolder& folder, const EditorSettings& settings,
                      bool& autoPassActive) {
    SoldierEditor(console, folder, settings, autoPassActive).run();
}

}  // namespace vantor
