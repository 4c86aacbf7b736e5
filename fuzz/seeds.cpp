/*
 * Builds fixed fuzz cases, each a savegame slot, a list of keys and the state of the game files
 * the keys meet. A fluent builder fills one case per journey: keys are appended in call order,
 * while file shapes, patches and the language hold for the whole case wherever they stand in the
 * chain. A write by another program is the exception, as it takes its moment from the number of
 * keys added so far. The finished cases are copied into a list under their names; nothing is run
 * here.
 */
#include "fuzz/seeds.hpp"

#include <string_view>
#include <utility>

#include "console/keys.hpp"

namespace vantor::fuzz {

namespace {

using Kind = FileShape::Kind;

// Keys as a journey reads: text typed key by key, then named keys.
class Journey {
  public:
    // Only stores the slot and adds no key. A journey that opens this savegame must also type its
    // number, as Journey(4) followed by enter("4") does.
    explicit Journey(int slot) { c_.slot = slot; }

    // Each character becomes a key of its own, so type("2ZY") adds three keys. A plain literal
    // ends at its first NUL when it turns into a string_view; a NUL key therefore needs a view
    // with an explicit length.
    Journey& type(std::string_view text) {
        for (char ch : text) c_.keys.emplace_back(1, ch);
        return *this;
    }
    // Adds the carriage return as a separate last key: enter("99.5") makes five keys.
    Journey& enter(std::string_view text) { return type(text).type("\r"); }
    Journey& esc(int times = 1) { return repeat(std::string(1, keys::kEscape), times); }
    Journey& space() { return type(" "); }
    // The whole result of keys::extended is one entry in the key list; passing it through type
    // would split it into one key per byte. Any scan code will do, not just those of the arrows.
    Journey& arrow(unsigned char scanCode, int times = 1) {
        return repeat(keys::extended(scanCode), times);
    }
    // An idle step is an empty string in the key list. It takes up a place like a real key, so it
    // also moves the moment of a later other().
    Journey& idle(int times) { return repeat("", times); }
    // Assigns a whole new shape, which resets what lowerCaseName or under set for the same file
    // before. Call this one first when combining them; those two change a single field and keep
    // the rest.
    Journey& file(FileId f, Kind kind, std::uint16_t amount = 0) {
        c_.files[static_cast<std::size_t>(f)] = {kind, amount};
        return *this;
    }
    Journey& lowerCaseName(FileId f) {
        c_.files[static_cast<std::size_t>(f)].lowerCaseName = true;
        return *this;
    }
    Journey& under(FileId f, FileShape::Under under) {
        c_.files[static_cast<std::size_t>(f)].under = under;
        return *this;
    }
    // Another program writes the file before the next key.
    Journey& other(FileId f, OtherWrite::Kind kind, std::uint16_t offset, std::uint8_t value = 0) {
        // The number of keys so far is the index the next added key will get, so the place of this
        // call in the chain sets the time of the write. After enter("1"), which adds two keys, the
        // index is 2.
        c_.otherWrites.push_back({f, kind, offset, value, c_.keys.size()});
        return *this;
    }
    // Records one patch per byte at rising offsets: eleven bytes from offset 35 cover 35 to 45. An
    // empty view records nothing.
    Journey& patch(FileId f, std::uint16_t offset, std::string_view bytes) {
        for (char b : bytes) {
            c_.patches.push_back({f, offset++, static_cast<std::uint8_t>(b)});
        }
        return *this;
    }
    // The program runs in English, as with --lang=en.
    Journey& english() {
        c_.language = Language::english;
        return *this;
    }
    const FuzzCase& fuzzCase() const { return c_; }

  private:
    Journey& repeat(const std::string& key, int times) {
        for (int i = 0; i < times; ++i) c_.keys.push_back(key);
        return *this;
    }
    FuzzCase c_;
};

// Control bytes that must never reach the terminal: ESC, BEL, CSI, CR, LF, NUL, DEL.
constexpr std::string_view kHostile(
    "\x1B[2J\x07\x9B"
    "31m\r\n\0\x7F",
    13);

// Through the base editor of savegame 4: a facility added and saved, clear all refused, a copy
// into base 3 and into all, then clear all and ESC, which the missing airlock refuses. The save
// is answered `saveYes`, the clear `clearYes`.
Journey baseEditorJourney(Journey journey, std::string_view saveYes, std::string_view clearYes) {
    // The chain works on the function's own copy of the journey, and the result is copied out of
    // it. Each letter of a text is its own key: "LN" asks for the clear and refuses it, "B3" picks
    // the copy and then its target. Only the two yes answers depend on the language, which is why
    // they are parameters.
    return journey.enter("4")
        .type("8")
        .enter("2")
        .type("A")
        .enter("4")
        .arrow(keys::kRight, 2)
        .type("\r")
        .esc()
        .type("S")
        .type(saveYes)
        .space()
        .type("LN")
        .type("B3")
        .space()
        .type("BA")
        .space()
        .type("L")
        .type(clearYes)
        .esc()
        .space()
        .esc(3);
}

}  // namespace

std::vector<Seed> seedCases() {
    using F = FileId;
    std::vector<Seed> all;
    // The journey passed in is usually a reference to a temporary that lives until the end of the
    // calling statement. That is long enough, because push_back copies the case before add
    // returns.
    const auto add = [&](std::string name, const Journey& j) {
        all.push_back({std::move(name), j.fuzzCase()});
    };
    add("quit", Journey(1).enter("0"));
    add("money", Journey(1).enter("1").type("1").space().esc());
    add("construction", Journey(2).enter("2").type("5").space().esc());
    // Two steps right and one left leave the cursor one step from its start before the first digit
    // is typed. The letter S is sent once in upper and once in lower case, so both spellings are
    // covered.
    add("store", Journey(1)
                     .enter("1")
                     .type("7")
                     .enter("1")
                     .arrow(keys::kRight, 2)
                     .arrow(keys::kLeft)
                     .type("9")
                     .arrow(keys::kDown, 2)
                     .arrow(keys::kPageDown)
                     .type("5S")
                     .space()
                     .type("A")
                     .enter("3")
                     .arrow(keys::kUp)
                     .arrow(keys::kLeft)
                     .type("s")
                     .space()
                     .esc(2));
    // The slot has to be 4, as the shared journey begins by entering 4. Here both questions are
    // answered with J; the English run below uses an upper-case and a lower-case Y.
    add("base-editor", baseEditorJourney(Journey(4), "J", "J"));
    // The same in English: its questions take Y for yes.
    add("english-base-editor", baseEditorJourney(Journey(4).english(), "Y", "y"));
    // The first text is eight separate keys: 2, then 1 to 7 one after the other. The twenty empty
    // keys after Y give the program steps without input before ESC arrives.
    add("soldiers", Journey(5)
                        .enter("5")
                        .type("21234567")
                        .arrow(keys::kRight)
                        .type("W")
                        .arrow(keys::kRight, 2)
                        .type("Z")
                        .arrow(keys::kLeft)
                        .type("Y")
                        .idle(20)
                        .esc(2));
    // Out-of-range settings are refused and the main menu drawn again; the accepted ones are
    // what the soldier edits then write.
    add("settings", Journey(7)
                        .enter("7")
                        .type("4")
                        .enter("99.5")
                        .type("6")
                        .enter("1")
                        .type("2ZY")
                        .idle(30)
                        .esc()
                        .type("4")
                        .enter("200")
                        .type("4")
                        .enter("-3")
                        .type("6")
                        .enter("7")
                        .type("6")
                        .enter("2.5")
                        .esc());
    // Savegames 1, 2 and 5 are entered in a single run, with a feature key after each change. The
    // slot of the case stays 1 throughout, as it is set just once.
    add("another-savegame", Journey(1)
                                .enter("1")
                                .type("3")
                                .enter("2")
                                .type("1")
                                .space()
                                .type("3")
                                .enter("5")
                                .type("5")
                                .space()
                                .esc());
    // The x is taken back by a backspace and never confirmed; ESC follows instead of Enter. The
    // last text, with its leading blank and its comma, is confirmed.
    add("selection-refusals", Journey(1)
                                  .enter("11")
                                  .enter("3")
                                  .enter("-1")
                                  .type("x")
                                  .type("\b")
                                  .esc()
                                  .enter(" 1,2")
                                  .esc());
    // Equal in value to the 1 that other journeys enter, but a different text.
    add("selection-no-folder", Journey(1).enter("1.0"));
    // 1,000 is no multiple of the 296-byte base record (3 * 296 = 888, 4 * 296 = 1,184), so the
    // cut falls inside a record instead of between two. The store and the base editor are both
    // taken through a save on that file.
    add("short-base-file", Journey(1)
                               .file(F::base, Kind::cut, 1000)
                               .enter("1")
                               .type("5")
                               .space()
                               .type("7")
                               .enter("1")
                               .type("9S")
                               .space()
                               .esc()
                               .type("8")
                               .enter("2")
                               .type("SJ")
                               .space()
                               .esc()
                               .space()
                               .esc(2));
    // The write check accepts a money file that appears during the run only if it is empty or
    // exactly 4 bytes long, and only if no file of that name in another case was there before.
    add("missing-money-file",
        Journey(2).file(F::money, Kind::missing).enter("2").type("1").space().esc());
    // The money takes 4 bytes. A file shorter than that may grow, but the write check accepts only
    // a final size of exactly 4.
    add("short-money-file",
        Journey(2).file(F::money, Kind::cut, 2).enter("2").type("1").space().esc());
    // Three features run one after the other because opening a missing game file creates it empty:
    // the later ones may meet an empty file where the first met none.
    add("missing-base-file", Journey(4)
                                 .file(F::base, Kind::missing)
                                 .enter("4")
                                 .type("7")
                                 .space()
                                 .esc()
                                 .type("8")
                                 .space()
                                 .esc()
                                 .type("5")
                                 .space()
                                 .esc());
    add("missing-soldier-file",
        Journey(5).file(F::soldier, Kind::missing).enter("5").type("2").space().esc(2));
    // 699 is 9 * 70 + 69, so the added bytes come to nine soldier records and a tenth that lacks
    // one byte. The write check counts only the first 250 records as soldiers; anything behind
    // them must stay unchanged.
    add("long-soldier-file", Journey(1)
                                 .file(F::soldier, Kind::extended, 699)
                                 .enter("1")
                                 .type("2Y")
                                 .idle(40)
                                 .arrow(keys::kRight, 3)
                                 .esc(2));
    // 300 lies between 4 * 70 = 280 and 5 * 70 = 350, so this cut too falls inside a record. The
    // five steps to the right and the edits then work on a short list.
    add("short-soldier-file", Journey(1)
                                  .file(F::soldier, Kind::cut, 300)
                                  .enter("1")
                                  .type("2")
                                  .arrow(keys::kRight, 5)
                                  .type("13Y")
                                  .idle(10)
                                  .esc(2));
    // Offset 8 * 296 = 2,368 is where a ninth record starts. The patch gives it a name, but 295
    // added bytes leave it one short of a whole record. The write check knows records 0 to 7 only,
    // so the copy into all bases must not touch this one.
    add("ninth-base", Journey(2)
                          .file(F::base, Kind::extended, 295)
                          .patch(F::base, 8 * 296, "Neun")
                          .enter("2")
                          .type("5")
                          .space()
                          .type("8")
                          .enter("3")
                          .type("BA")
                          .space()
                          .esc()
                          .space()
                          .esc(2));
    // The title gets all 13 bytes. The base and soldier names get the first 11, which end with the
    // line feed and so leave out the NUL and the DEL. In the base file they fill bytes 0 to 10 of
    // the 16-byte name, and the first one is not zero, so the record still counts as used.
    add("hostile-names", Journey(1)
                             .patch(F::saveInfo, 2, kHostile)
                             .patch(F::base, 0, kHostile.substr(0, 11))
                             .patch(F::soldier, 35, kHostile.substr(0, 11))
                             .enter("1")
                             .type("7")
                             .enter("1")
                             .esc()
                             .type("8")
                             .enter("1")
                             .type("B")
                             .esc(2)
                             .space()
                             .type("2")
                             .esc(2));
    // A zero first byte marks a base record as unused, and the write check then allows no change
    // anywhere in it. The view needs its explicit length 1: a plain "\0" would become an empty
    // view and patch nothing.
    add("unused-first-record", Journey(7)
                                   .patch(F::base, 0, std::string_view("\0", 1))
                                   .enter("7")
                                   .type("7")
                                   .enter("1")
                                   .type("1S")
                                   .space()
                                   .esc()
                                   .type("8")
                                   .enter("2")
                                   .type("B1")
                                   .space()
                                   .esc()
                                   .space()
                                   .esc(2));
    // Mixes keys the other journeys leave out: two scan codes given as bare numbers, a NUL, and
    // two bytes above 0x7F, each sent as a key of its own.
    add("odd-keys", Journey(1)
                        .enter("1")
                        .arrow(0x47)
                        .type(std::string_view("\0", 1))
                        .type("\x84\x87")
                        .type("2")
                        .arrow(0x53)
                        .arrow(keys::kPageUp)
                        .arrow(keys::kPageDown)
                        .esc(2));
    // All four game files are renamed, so a lookup that insists on upper case would miss them on a
    // case-sensitive file system. If the program then created a second file in upper case, the
    // write check would report it, as the name already exists in another case.
    add("lower-case-names", Journey(2)
                                .lowerCaseName(F::saveInfo)
                                .lowerCaseName(F::money)
                                .lowerCaseName(F::base)
                                .lowerCaseName(F::soldier)
                                .enter("2")
                                .type("1")
                                .space()
                                .type("7")
                                .enter("1")
                                .type("9S")
                                .space()
                                .esc()
                                .type("26")
                                .esc(2));
    using Under = FileShape::Under;
    // Links out of the game, a hard link, a FIFO and a folder: each feature that writes the
    // file is refused with the report before it writes.
    add("link-out-money",
        Journey(1).under(F::money, Under::absoluteLinkOut).enter("1").type("1").space().esc());
    // No ESC closes this journey. Running out of keys is an accepted end of a run, and so is a
    // fatal error report.
    add("link-out-base", Journey(2)
                             .under(F::base, Under::relativeLinkOut)
                             .enter("2")
                             .type("8")
                             .enter("1")
                             .type("SJ")
                             .space());
    // The tree snapshot stores a link as its target text and does not follow it. A write through
    // this link would therefore show up as a change to the other savegame's file.
    add("link-to-next-savegame",
        Journey(4).under(F::base, Under::linkToNextSavegame).enter("4").type("5").space());
    // A hard link looks like any regular file to a check of the file type, unlike the symbolic
    // links above.
    add("hard-link-soldiers",
        Journey(5).under(F::soldier, Under::hardLinkOut).enter("5").type("2Y").idle(20));
    // Opening a FIFO to read normally blocks until a writer opens it, so a program that did not
    // look at the file type first could hang here.
    add("fifo-title", Journey(1).under(F::saveInfo, Under::fifo).enter("1").enter("2").esc());
    add("folder-store", Journey(7).under(F::base, Under::folder).enter("7").type("7"));
    // Another program writes between two keys: in place, by a new file under the name, and by
    // cutting the file short.
    add("other-writer-store", Journey(1)
                                  .enter("1")
                                  .type("7")
                                  .enter("1")
                                  .type("9")
                                  .other(F::base, OtherWrite::Kind::inPlace, 16, 42)
                                  .type("S")
                                  .space()
                                  .type("9S")
                                  .space()
                                  .esc(2));
    // The write falls between B and A, at key index 6, when the copy has been started but its
    // target not yet given. Offset 296 + 230 is byte 230 of the second record, cell 12 of the
    // layout that starts at 218; 5 is within the facility codes 0 to 19 that the write check
    // accepts there.
    add("other-writer-layout", Journey(2)
                                   .enter("2")
                                   .type("8")
                                   .enter("1")
                                   .type("B")
                                   .other(F::base, OtherWrite::Kind::replaced, 296 + 230, 5)
                                   .type("A")
                                   .space()
                                   .type("LJ")
                                   .type("SJ")
                                   .space()
                                   .esc()
                                   .space());
    // The three writes come before the keys with index 3, 5 and 13; the five idle steps count
    // towards the last. The first puts 255 into byte 10 of the first record, where the write check
    // accepts at most 5 from an edit, so that value can only be the other program's. The second
    // changes byte 30 of the second record. The cut at 200 is no multiple of 70 and falls inside a
    // record while the journey is idle.
    add("other-writer-soldiers", Journey(5)
                                     .enter("5")
                                     .type("2")
                                     .other(F::soldier, OtherWrite::Kind::inPlace, 10, 255)
                                     .type("3")
                                     .space()
                                     .other(F::soldier, OtherWrite::Kind::replaced, 70 + 30, 2)
                                     .type("4")
                                     .space()
                                     .type("Y")
                                     .idle(5)
                                     .other(F::soldier, OtherWrite::Kind::cut, 200)
                                     .idle(20));
    return all;
}

}  // namespace vantor::fuzz
